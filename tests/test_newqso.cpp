// A new QSO takes the radio's state and the clock's time at the moment the record editor
// opens: retuning while the rest is typed changes neither. The radio is Hamlib's dummy behind
// a rigctld daemon on 127.0.0.1, which the test retunes as another program would.
#include "app/TfrmMain.h"
#include "rig/CatControl.h"
#include "exchange/AdifExchange.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/Rigctld.h"
#include "fixtures/TempAppDir.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "store/JournalFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestNewQso : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { SetUtcNowOverride(nullptr); }

  void radioAndClockAsTheEditorOpens() {
    Rigctld daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    QVERIFY2(daemon.rigctl({u"F"_s, u"144300000"_s}), qPrintable(daemon.error()));
    QVERIFY2(daemon.rigctl({u"M"_s, u"FM"_s, u"0"_s}), qPrintable(daemon.error()));

    TempAppDir dir(TempAppDir::WithEmptyJournal);
    PutBytes(OptionsIniPath(), "[CAT]\r\nComPort=" + daemon.address().toUtf8() + "\r\nPacing=0\r\nRigModel=2\r\n");
    QDateTime now(QDate(2025, 7, 1), QTime(18, 0, 42), Qt::UTC);
    SetUtcNowOverride([&now] { return now; });
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    w.findChild<QToolButton*>(u"btnCAT"_s)->click();
    QVERIFY(w.cat()->isCatOn());
    QTRY_COMPARE_WITH_TIMEOUT(w.cat()->rigState().frequencyHz, qint64(144'300'000), 5000);
    QTRY_COMPARE(int(w.cat()->rigState().mode), int(RigMode::Fm));

    QString shownFrequency, shownDate, shownTime;
    bool retuned = false;
    WhenModalShows([&](QWidget* modal) {
      auto* ed = qobject_cast<TfrmEditRecord*>(modal);
      if (!ed) {
        modal->close();
        return;
      }
      shownDate = ed->Data0->text();
      shownTime = ed->Data1->text();
      shownFrequency = ed->Data2->text();
      // While the operator types, the radio moves to 40 m LSB, the clock on by half a minute,
      // and the window sees both.
      daemon.rigctl({u"F"_s, u"7050000"_s});
      daemon.rigctl({u"M"_s, u"LSB"_s, u"0"_s});
      now = now.addSecs(30);
      w.TimerTimeDateTimer();
      QTest::qWaitFor([&] { return w.cat()->rigState().frequencyHz == 7'050'000 &&
                                   w.cat()->rigState().mode == RigMode::Lsb; }, 5000);
      retuned = w.cat()->rigState().frequencyHz == 7'050'000 && w.cat()->rigState().mode == RigMode::Lsb;
      ed->Data3->setText(u"RA3ABC"_s);
      ed->Data4->setText(u"Petr"_s);
      ed->Data5->setText(u"59"_s);
      ed->Data6->setText(u"59"_s);
      ed->Data7->setText(u"Tula"_s);
      ed->btnOk->click();
    });
    w.mnuAddRecordClick();
    QVERIFY(retuned);
    QCOMPARE(shownDate, u"1.7.2025"_s);
    QCOMPARE(shownTime, u"18:0:42"_s);
    QCOMPARE(shownFrequency, u"144 300.00"_s);
    QCOMPARE(w.journal()->recordCount(), 1);
    QCOMPARE(w.journal()->text(0, colFrequency), u"144 300.00"_s);  // as typed, this session
    const QByteArray record = Bytes(JournalFilePath());
    QCOMPARE(record.size(), kJournalRecordSize);
    QCOMPARE(UnpackField(record.constData(), colFrequency), u"144 300."_s);
    QCOMPARE(UnpackField(record.constData(), colTime), u"18:0:"_s);

    // The export gives the QSO of that moment: 2 m FM, to the second.
    const QString out = dir.path() + u"/out.adi"_s;
    const AdifExportResult r = ExportAdif(out);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray adi = Bytes(out);
    for (const char* field : {"<FREQ:7>144.300", "<BAND:2>2m", "<MODE:2>FM", "<TIME_ON:6>180042",
                              "<QSO_DATE:8>20250701", "<CALL:6>RA3ABC"})
      QVERIFY2(adi.contains(field), qPrintable(field + u" in "_s + QString::fromUtf8(adi)));
    QVERIFY(!adi.contains("LSB"));
    QVERIFY(!adi.contains("<FREQ:5>7.050"));
    w.findChild<QToolButton*>(u"btnCAT"_s)->click();
  }
};

QTEST_MAIN(TestNewQso)
#include "test_newqso.moc"
