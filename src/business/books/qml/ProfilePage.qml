import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "/business/profile": what invoices print about the business.
BusinessFrame {
    id: root
    title: "Business profile"
    subtitle: "Printed on your invoices"
    property var errors: ({})
    property string logo: "keep"       // "keep", "clear" or a picked file's URL
    property string logoPreview: ""
    property bool kor: false
    property string language: "nl"
    readonly property string stamp: { Business.revision; return Business.profileForm().updatedAt || "" }
    onStampChanged: root.load()
    Component.onCompleted: root.load()

    function load() {
        const form = Business.profileForm()
        company.text = form.companyName
        address.text = form.address
        email.text = form.email
        phone.text = form.phone
        website.text = form.website
        kvk.text = form.kvkNumber
        btw.text = form.btwNumber
        iban.text = form.iban
        bic.text = form.bic
        term.text = form.paymentTermText
        format.text = form.invoiceNumberFormat
        rates.text = form.btwRatesText
        rate.text = form.rateText
        footer.text = form.invoiceFooter
        target.text = form.hoursTargetText
        root.kor = form.kor
        root.language = form.invoiceLanguage
        root.logo = "keep"
        root.logoPreview = form.logoUrl
        root.errors = ({})
    }

    function save() {
        const result = Business.saveProfile({
            "companyName": company.text, "address": address.text, "email": email.text, "phone": phone.text,
            "website": website.text, "kvkNumber": kvk.text, "btwNumber": btw.text, "iban": iban.text,
            "bic": bic.text, "paymentTermText": term.text, "invoiceNumberFormat": format.text,
            "btwRatesText": rates.text, "rateText": rate.text, "invoiceFooter": footer.text,
            "hoursTargetText": target.text, "kor": root.kor, "invoiceLanguage": root.language }, root.logo)
        root.errors = result
        if (Object.keys(result).length === 0)
            root.load()
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            BizText { text: "Company"; strong: true; font.pixelSize: 17 }
            FormField { id: company; objectName: "companyName"; Layout.fillWidth: true; label: "Company name"; maximumLength: 120 }
            BizText { text: "Logo (PNG or JPG)"; strong: true; font.pixelSize: 13 }
            RowLayout {
                spacing: 10
                Image {
                    visible: root.logoPreview.length > 0
                    source: root.logoPreview
                    sourceSize.height: 64
                    Layout.preferredHeight: 64
                    Layout.preferredWidth: 64 * Math.max(0.5, implicitWidth / Math.max(1, implicitHeight))
                    fillMode: Image.PreserveAspectFit
                }
                ActionButton {
                    text: root.logoPreview.length > 0 ? "Replace" : "Add logo"
                    iconName: "upload"
                    onClicked: picker.open()
                }
                IconAction {
                    visible: root.logoPreview.length > 0
                    iconName: "x"
                    name: "Remove logo"
                    onClicked: { root.logo = "clear"; root.logoPreview = "" }
                }
            }
            TextAreaField { id: address; Layout.fillWidth: true; label: "Address"; minHeight: 66 }
            FormField { id: email; Layout.fillWidth: true; label: "Email" }
            FormField { id: phone; Layout.fillWidth: true; label: "Phone" }
            FormField { id: website; Layout.fillWidth: true; label: "Website" }
            FormField {
                id: kvk
                Layout.fillWidth: true
                label: "KvK number"
                maximumLength: 20
                inputMethodHints: Qt.ImhDigitsOnly
            }
            FormField { id: btw; Layout.fillWidth: true; label: "BTW number"; maximumLength: 20; placeholderText: "NL000000000B01" }
            FormField { id: iban; Layout.fillWidth: true; label: "IBAN"; maximumLength: 40 }
            FormField { id: bic; Layout.fillWidth: true; label: "BIC (optional)"; maximumLength: 15 }
        }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            BizText { text: "Invoices"; strong: true; font.pixelSize: 17 }
            FormField { id: term; Layout.fillWidth: true; label: "Payment term (days)"; error: root.errors.paymentTermDays || "" }
            FormField {
                id: format
                objectName: "numberFormat"
                Layout.fillWidth: true
                label: "Invoice number format"
                maximumLength: 40
                hint: Business.numberHint(format.text)
                error: root.errors.invoiceNumberFormat || ""
            }
            FormField {
                id: rates
                objectName: "btwRates"
                Layout.fillWidth: true
                label: "BTW rates (%)"
                hint: "Shown on invoice lines and expenses. BTW verlegd is always available."
                error: root.errors.btwRates || ""
            }
            MoneyField { id: rate; objectName: "defaultRate"; Layout.fillWidth: true; label: "Default hourly rate"; error: root.errors.defaultHourlyRateCents || "" }
            BizText { text: "Invoice language"; strong: true; font.pixelSize: 13 }
            SegmentedControl {
                Layout.fillWidth: true
                Layout.maximumWidth: 320
                accessibleName: "Invoice language"
                options: [{ "value": "nl", "label": "Nederlands" }, { "value": "en", "label": "English" }]
                value: root.language
                onPicked: value => root.language = value
            }
            SwitchRow {
                Layout.fillWidth: true
                text: "Kleineondernemersregeling (KOR)"
                hint: "No BTW on new invoices, with the KOR note"
                checked: root.kor
                onToggled: root.kor = checked
            }
            FormField {
                id: footer
                Layout.fillWidth: true
                label: "Invoice footer (optional)"
                maximumLength: 500
                placeholderText: "e.g. Algemene voorwaarden op aanvraag"
            }
            FormField {
                id: target
                Layout.fillWidth: true
                label: "Yearly hours target"
                hint: "1,225 h is the Dutch urencriterium."
                error: root.errors.yearlyHoursTarget || ""
            }
        }
    }

    ActionButton {
        objectName: "saveProfile"
        kind: "primary"
        text: "Save profile"
        onClicked: root.save()
    }

    FileDialog {
        id: picker
        parentWindow: root.Window.window
        title: "Choose a logo"
        nameFilters: ["Images (*.png *.jpg *.jpeg)"]
        onAccepted: {
            root.logo = picker.selectedFile.toString()
            root.logoPreview = picker.selectedFile.toString()
        }
    }
}
