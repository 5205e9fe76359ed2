import QtQuick

// A screen that cannot even be loaded: it uses a type nobody provides.
Item {
    HabitGridThatDoesNotExist {}
}
