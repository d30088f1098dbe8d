/*
 * Asks the folder access model about folders in a temporary home and reads the answers through its
 * roles. The disk is arranged before each question, and the answer arrives later with a signal, so
 * each question is followed by a wait. Only then are the row's status and note and the title of
 * the continue button compared.
 */
#include "Sorvanta/App/FolderAccessModel.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Testing;
using App::FolderAccessModel;

namespace {

class Onboarding : public StoreHarness {
protected:
    QString note(const FolderAccessModel& model, int row) const
    {
        return model.index(row).data(FolderAccessModel::NoteRole).toString();
    }
    QString status(const FolderAccessModel& model, int row) const
    {
        return model.index(row).data(FolderAccessModel::StatusRole).toString();
    }
    void askAndWait(FolderAccessModel& model, const QString& name)
    {
        // The wait only sees signals emitted after it begins, so the answer has to come through
        // the event loop and not from inside ask().
        QSignalSpy answered(&model, &FolderAccessModel::answersChanged);
        model.ask(name);
        // A failed assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(answered.wait(5000)) << name.toStdString();
    }
};

} // namespace

TEST_F(Onboarding, EachFolderIsTestedOnlyWhenAskedAndTheTitleFollowsTheAnswers)
{
    home.makeDir("Desktop");
    home.makeDir("Documents");
    // A plain file under the folder's name cannot be listed, which brings about a refusal without
    // touching permissions.
    home.write("Downloads", "a file where the folder should be");
    FolderAccessModel model;
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(status(model, row), "notAsked");
    EXPECT_EQ(note(model, 0), "Screenshots and things you saved for later");
    EXPECT_EQ(model.continueTitle(), "Continue with what’s allowed");

    askAndWait(model, "Desktop");
    askAndWait(model, "Documents");
    EXPECT_EQ(status(model, 0), "allowed");
    EXPECT_EQ(status(model, 1), "allowed");
    EXPECT_EQ(note(model, 1), "Big files and copies");
    EXPECT_EQ(status(model, 2), "notAsked");
    EXPECT_FALSE(model.allAnswered());
    EXPECT_EQ(model.continueTitle(), "Continue with what’s allowed");

    askAndWait(model, "Downloads");
    EXPECT_EQ(status(model, 2), "refused");
    EXPECT_EQ(note(model, 2), "The system said no — check this folder’s permissions");
    // A refusal counts as an answer too, so the title changes although one folder is not allowed.
    EXPECT_TRUE(model.allAnswered());
    EXPECT_EQ(model.continueTitle(), "Continue");
}

TEST_F(Onboarding, AMissingFolderIsRefusedAndALaterAnswerReplacesTheFirst)
{
    FolderAccessModel model;
    askAndWait(model, "Downloads");
    EXPECT_EQ(status(model, 2), "refused");
    home.makeDir("Downloads");
    // The same model is asked again, which shows that the answer is read afresh from disk and not
    // remembered.
    askAndWait(model, "Downloads");
    EXPECT_EQ(status(model, 2), "allowed");
}
