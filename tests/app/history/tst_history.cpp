// SPDX-License-Identifier: GPL-3.0-or-later
// The history list and window on a real journal: lazy pages, newest first,
// the filter, in-place label and note, and the commands on a selection.
#include "FileFaults.h"
#include "HistoryForm.h"
#include "JournalRig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace Vantrel;

// Declaring the metatype lets QSignalSpy arguments that carry id lists be read back with
// value<std::vector<qint64>>(). The tests also call qRegisterMetaType for the same type before
// they spy on those signals.
Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {

// 250 sweeps: ids 1 .. 250; the last ten on 20 m, the rest on 40 m.
struct TJournalOf250 {
    TFaultyFolder Folder{0};
    QString Path;
    TJournalOf250()
    {
        // The journal is written into the folder's directory, so every test that builds this
        // struct starts from a journal holding just these 250 sweeps.
        TJournal j(Folder.Path("."));
        // The third argument is true for even ids. That is why sweep 250 shows "R, X" and sweep
        // 249 shows nothing in listsLazilyNewestFirst. Ids 241 to 250 (k > 240) start at 14 MHz
        // and all others at 7 MHz, so exactly ten sweeps fall in the 20 m range that Bands
        // returns.
        for (int k = 1; k <= 250; ++k)
            RecordRigSweep(j, 2, k % 2 == 0, "complete", RigCalibration(), k > 240 ? 14000000 : 7000000);
        // Pending writes are waited for before the path is taken, so a reader opened on it sees
        // all 250 sweeps.
        j.WaitWritten();
        Path = j.Path();
    }
};

// Band lookup handed to the model for its filter. Filter text that is contained in "20 m" maps to
// 13.9 to 14.45 MHz, which covers the 14 MHz sweeps. Any other text maps to no band range.
std::vector<std::pair<qint32, qint32>> Bands(const QString &text)
{
    if (QStringLiteral("20 m").contains(text))
        return {{13900000, 14450000}};
    return {};
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // Nothing is loaded until the first fetchMore. That call brings exactly one page, starting at
    // the newest id. Fetching until canFetchMore turns false brings all 250 rows, and the last row
    // is id 1.
    void listsLazilyNewestFirst()
    {
        TJournalOf250 journal;
        TJournalReader reader(journal.Path, false);
        THistoryModel model(reader, Bands);
        QVERIFY(model.canFetchMore({}));
        model.fetchMore({});
        QCOMPARE(model.rowCount(), THistoryModel::kPageRows);
        QCOMPARE(model.SweepId(0), 250);
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 250);
        QCOMPARE(model.SweepId(249), 1);

        auto text = [&](int row, int col) { return model.index(row, col).data().toString(); };
        // The range column shows start and end formatted by the current locale and joined by an en
        // dash, so the expected text is built the same way.
        QCOMPARE(text(0, THistoryModel::ColRange), QLocale().toString(14000000) + QStringLiteral(" – ") +
                                                       QLocale().toString(14020000));
        QCOMPARE(text(0, THistoryModel::ColPoints), QStringLiteral("3"));
        QCOMPARE(text(0, THistoryModel::ColMode), QStringLiteral("SWR"));
        QCOMPARE(text(0, THistoryModel::ColRX), QStringLiteral("R, X"));
        QCOMPARE(text(1, THistoryModel::ColRX), QString());
        QCOMPARE(text(0, THistoryModel::ColEnd), QStringLiteral("complete"));
        const QDateTime shown = QDateTime::fromString(text(0, THistoryModel::ColTime), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The time column is parsed back as local time to the second. The sweep was just recorded,
        // so it must lie within a minute of now.
        QVERIFY(std::abs(shown.secsTo(QDateTime::currentDateTime())) < 60); // local time
        QCOMPARE(model.headerData(THistoryModel::ColLabel, Qt::Horizontal).toString(), QStringLiteral("Label"));
    }

    void editsFiltersAndDeletes()
    {
        TJournalOf250 journal;
        TJournalReader reader(journal.Path, false);
        THistoryModel model(reader, Bands);
        model.Reload();
        QVERIFY(model.flags(model.index(0, THistoryModel::ColLabel)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, THistoryModel::ColTime)) & Qt::ItemIsEditable));
        // Rows are newest first from 250, so row 3 is id 247 and row 5 is id 245. setData writes
        // through to the journal, and reader.Load reads the values back from it.
        QVERIFY(model.setData(model.index(3, THistoryModel::ColLabel), QStringLiteral("Vertical")));
        QVERIFY(model.setData(model.index(5, THistoryModel::ColNote), QStringLiteral("vertical, wet")));
        QCOMPARE(reader.Load(247).Row.Label, QStringLiteral("Vertical"));
        QCOMPARE(reader.Load(245).Row.Note, QStringLiteral("vertical, wet"));

        // "vertical" matches both the label "Vertical" and the note "vertical, wet" regardless of
        // case, so two rows result with 247 first. A filtered result is loaded whole, so nothing
        // is left to fetch.
        model.SetFilter(QStringLiteral("vertical"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.SweepId(0), 247);
        QVERIFY(!model.canFetchMore({}));
        // "20 m" goes through Bands and selects the ten 14 MHz sweeps by frequency, not by text.
        model.SetFilter(QStringLiteral("20 m"));
        QCOMPARE(model.rowCount(), 10);
        // Clearing the filter drops back to a single lazy page.
        model.SetFilter(QString());
        QCOMPARE(model.rowCount(), THistoryModel::kPageRows);

        // The row list is unordered and names row 1 twice. Only rows 0 and 1 (ids 250 and 249) go,
        // so 248 becomes the newest in both the model and the journal.
        model.DeleteRows({1, 0, 1});
        QCOMPARE(model.SweepId(0), 248);
        QCOMPARE(reader.Page({}, 0, 1).at(0).Id, 248);
    }

    void windowCommands()
    {
        qRegisterMetaType<std::vector<qint64>>();
        TJournalOf250 journal;
        TJournalReader reader(journal.Path, false);
        THistoryForm form(reader, Bands);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Model().rowCount() > 0);
        // With nothing selected, the reference command is disabled.
        QVERIFY(!form.ReferenceButton()->isEnabled());

        QSignalSpy reference(&form, &THistoryForm::ShowAsReference);
        QSignalSpy save(&form, &THistoryForm::SaveData);
        // Row 2 (id 248) is selected, then row 0 (id 250) is added to the selection. Both signals
        // report the ids newest first as {250, 248}, not in click order.
        form.View()->selectRow(2);
        form.View()->selectionModel()->select(form.Model().index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(form.ReferenceButton()->isEnabled());
        form.ReferenceButton()->click();
        form.SaveButton()->click();
        QCOMPARE(reference.count(), 1);
        QCOMPARE(reference[0][0].value<std::vector<qint64>>(), (std::vector<qint64>{250, 248}));
        QCOMPARE(save[0][0].value<std::vector<qint64>>(), (std::vector<qint64>{250, 248}));

        QStringList asked;
        bool answer = false;
        // Confirm stands in for the question box. It records each question and returns the answer,
        // so the first delete is declined and leaves all 250 sweeps in place.
        form.Confirm = [&](const QString &q) { asked << q; return answer; };
        form.DeleteButton()->click();
        QCOMPARE(asked, QStringList{QStringLiteral("Delete the 2 selected sweeps from the journal?")});
        QCOMPARE(RigCount(journal.Path, "sweeps"), 250);
        answer = true;
        // Once accepted, 250 and 248 go, leaving 249 on top. The selection is gone too, which
        // disables the delete button.
        form.DeleteButton()->click();
        QCOMPARE(RigCount(journal.Path, "sweeps"), 248);
        QCOMPARE(form.Model().SweepId(0), 249);
        QVERIFY(!form.DeleteButton()->isEnabled());

        // Typing into the filter box filters as each key is typed. Of the ten 20 m sweeps, 250 and
        // 248 were deleted, which leaves 8.
        QTest::keyClicks(form.FilterBox(), QStringLiteral("20 m"));
        QCOMPARE(form.Model().rowCount(), 8);
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
