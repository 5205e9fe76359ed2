#pragma once

// Record kinds of the growth area: goals (`goals`) with their key results and
// milestones, check-ins (`goalCheckins`), dreams (`dreams`), letters to the
// future self (`futureLetters`), journal entries (`journal`, one per day,
// keyed by the date), notes (`notes`) and folders (`noteFolders`), reading and
// media items (`media`) with highlights, yearly reading goals (`readingGoals`,
// keyed by the year), job applications (`careerApplications`) with their
// interviews, career files (`careerFiles`), the education settings
// (`careerSettings`, the single record "pe"), education activities
// (`peActivities`), courses (`courses`), life areas (`lifeAreas`), Wheel of
// Life months (`wheelRatings`, keyed by "yyyy-MM") and year themes
// (`yearThemes`, keyed by the year).
//
// Fields are addressed by position; each enum follows its schema's field
// order and ends with Count, the number of fields.

#include "Record.h"
#include "Schema.h"

#include <QStringList>

namespace quillor::growth {

namespace GoalField {
enum Position : int {
    Id,
    Title,
    Description,
    Deadline,
    Color,
    TaskIds,
    HabitIds,
    Status,
    AchievedAt,
    AreaId,
    DreamId,
    ParentId,
    Timeframe,
    StartDate,
    Health,
    Smart,
    Woop,
    KeyResults,
    Milestones,
    NoteIds,
    CheckinDay,
    Reflection,
    Order,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace SmartField {
enum Position : int { Specific, Measurable, Achievable, Relevant, TimeBound, Count };
}

namespace WoopField {
enum Position : int { Wish, Outcome, Obstacle, Plan, Count };
}

namespace KeyResultField {
enum Position : int { Id, Title, Unit, Start, Target, Current, Source, RefId, Weight, Count };
}

namespace MilestoneField {
enum Position : int { Id, Title, Date, Done, DoneAt, Weight, Count };
}

namespace CheckinField {
enum Position : int {
    Id,
    GoalId,
    Date,
    Confidence,
    WentWell,
    Blocker,
    NextStep,
    NextTaskId,
    KrValues,
    Progress,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace DreamField {
enum Position : int {
    Id,
    Title,
    Description,
    AreaId,
    Cover,
    Size,
    Status,
    TargetYear,
    CostCents,
    Currency,
    Why,
    Notes,
    AchievedOn,
    Reflection,
    Photos,
    LetGoReason,
    LetGoOn,
    Order,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace LetterField {
enum Position : int { Id, Title, Body, OpenOn, GoalId, OpenedAt, CreatedAt, UpdatedAt, Count };
}

namespace JournalField {
enum Position : int { Id, Mood, Gratitude, Text, Review, CreatedAt, UpdatedAt, Count };
}

namespace ReviewField {
enum Position : int { Wins, Challenges, Lessons, Focus, Count };
}

namespace NoteField {
enum Position : int { Id, Title, Body, FolderId, Tags, Pinned, CreatedAt, UpdatedAt, Count };
}

namespace NoteFolderField {
enum Position : int { Id, Name, Order, CreatedAt, Count };
}

namespace MediaField {
enum Position : int {
    Id,
    Kind,
    Title,
    Creator,
    Status,
    Rating,
    StartedOn,
    FinishedOn,
    Notes,
    Highlights,
    Tags,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace HighlightField {
enum Position : int { Id, Text, Location, CreatedAt, Count };
}

namespace ReadingGoalField {
enum Position : int { Id, Target, GoalId, CreatedAt, UpdatedAt, Count };
}

namespace ApplicationField {
enum Position : int {
    Id,
    Company,
    Role,
    Location,
    Link,
    SalaryMinCents,
    SalaryMaxCents,
    Stage,
    AppliedDate,
    ResponseDate,
    ContactPerson,
    Source,
    CvFileId,
    CoverLetterFileId,
    Notes,
    NextAction,
    NextActionDate,
    ReminderTaskId,
    Interviews,
    Order,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace InterviewField {
enum Position : int { Id, Date, Round, Interviewers, Questions, Notes, FollowUpSent, Count };
}

namespace CareerFileField {
enum Position : int { Id, Name, Type, Size, Data, CreatedAt, UpdatedAt, Count };
}

namespace CareerSettingsField {
enum Position : int {
    Id,
    Categories,
    YearlyTargetHours,
    CycleYears,
    CycleStartYear,
    CycleTargetHours,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace ActivityField {
enum Position : int {
    Id,
    Activity,
    Provider,
    Date,
    Hours,
    Category,
    CertificateFileId,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace CourseField {
enum Position : int {
    Id,
    Title,
    Kind,
    Provider,
    Status,
    Progress,
    StartDate,
    CompletedDate,
    ExpiryDate,
    RemindDaysBefore,
    ReminderTaskId,
    CertificateFileId,
    Link,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace LifeAreaField {
enum Position : int {
    Id,
    Name,
    Color,
    Icon,
    Archived,
    Order,
    Vision,
    Why,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace WheelRatingField {
enum Position : int { Id, Scores, CreatedAt, UpdatedAt, Count };
}

namespace WheelScoreField {
enum Position : int { Score, Note, Count };
}

namespace YearThemeField {
enum Position : int { Id, Theme, CreatedAt, UpdatedAt, Count };
}

class GrowthSchemas {
public:
    static constexpr int GoalTitleLimit = 120;
    static constexpr int GoalDescriptionLimit = 2000;
    static constexpr int PlanTextLimit = 500; // each SMART and WOOP text
    static constexpr int GoalReflectionLimit = 5000;
    static constexpr int KeyResultUnitLimit = 20;
    static constexpr int MaxDreamPhotos = 6;
    static constexpr int LetterBodyLimit = 50000;
    static constexpr int GratitudeLines = 3;
    static constexpr int GratitudeLineLimit = 300;
    static constexpr int JournalTextLimit = 50000;
    static constexpr int NoteTitleLimit = 200;
    static constexpr int NoteBodyLimit = 200000;
    static constexpr int FolderNameLimit = 60;
    static constexpr int MediaTitleLimit = 200;
    static constexpr int MediaNotesLimit = 20000;
    static constexpr qint64 CareerFileLimit = 10 * 1024 * 1024;
    static constexpr int AreaNameLimit = 60;
    static constexpr int YearThemeLimit = 80;

    static records::Schema goal();
    static records::Schema smart();
    static records::Schema woop();
    static records::Schema keyResult();
    static records::Schema milestone();
    static records::Schema checkin();
    static records::Schema dream();
    static records::Schema letter();
    static records::Schema journalEntry();
    static records::Schema review();
    static records::Schema note();
    static records::Schema noteFolder();
    static records::Schema media();
    static records::Schema highlight();
    static records::Schema readingGoal();
    static records::Schema application();
    static records::Schema interview();
    static records::Schema careerFile();
    static records::Schema careerSettings();
    static records::Schema activity();
    static records::Schema course();
    static records::Schema lifeArea();
    static records::Schema wheelRating();
    static records::Schema wheelScore();
    static records::Schema yearTheme();

    // Fills the catalogue slots of the seventeen growth kinds.
    static void registerKinds();

    // Option lists, in the order offered.
    static const QStringList &goalStatuses(); // active, achieved, archived
    static const QStringList &timeframes(); // none, year, quarter, month, custom
    static const QStringList &healths(); // notStarted, onTrack, atRisk, offTrack
    static const QStringList &keyResultSources(); // manual, habitRate, habitCount, listDone, books
    static const QStringList &goalColors(); // the eight goal colours
    static const QStringList &dreamSizes(); // small, big, lifetime
    static const QStringList &dreamStatuses(); // dreaming, planning, inProgress, achieved, letGo
    static const QStringList &mediaKinds(); // book, film, series, podcast
    static const QStringList &mediaStatuses(); // want, inProgress, done, abandoned
    static const QStringList &stages(); // saved ... withdrawn, in board order
    static const QStringList &courseKinds(); // course, certification
    static const QStringList &courseStatuses(); // planned, in_progress, completed, paused, dropped
    static const QStringList &defaultPeCategories();
};

} // namespace quillor::growth
