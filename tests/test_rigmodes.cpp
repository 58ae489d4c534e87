// The radio's modes through Hamlib: every mode of the table named on the display and
// carried with its ADIF mode, from Hamlib's dummy radio and through a rigctld daemon that
// another program sets.
#include "fixtures/ModalHelper.h"
#include "fixtures/RigStation.h"
#include "fixtures/Rigctld.h"
#include "rig/FrontPanel.h"
#include "rig/HamlibRig.h"

#include <hamlib/rig.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDummy = 1;
constexpr int kRigctld = 2;

// Hamlib's own name of a mode, as rigctl takes it.
QString HamlibName(rmode_t mode) { return QString::fromLatin1(rig_strrmode(mode)); }

}  // namespace

class TestRigModes : public QObject {
  Q_OBJECT
  Rigctld m_daemon;
  std::unique_ptr<Station> m_station;  // on the daemon, CAT control on
  int m_rows = 0;

 private slots:
  // One daemon and one switch-on for all the modes: a modal box (the radio did not open or
  // answer) is closed and fails the run instead of holding it.
  void initTestCase() {
    QVERIFY2(m_daemon.start(), qPrintable(m_daemon.error()));
    m_station = std::make_unique<Station>();
    m_station->use(kRigctld, m_daemon.address());
    ModalSeen box;
    RecordAndPressInNextModal(&box, u"OK"_s, 15000);
    m_station->click("btnCAT");
    QTRY_VERIFY_WITH_TIMEOUT(m_station->ctl->reading().valid || box.seen, 12000);
    QVERIFY2(!box.seen, qPrintable(box.text));
  }
  void cleanupTestCase() {
    if (!m_station) return;
    m_station->click("btnCAT");
    QCOMPARE(m_station->ctl->reading(), RigReading{});
    m_station.reset();
  }

  // Another program puts the radio in a mode: the display names it and a QSO made now is
  // logged with its ADIF mode. The names are Hamlib's, the expectations written out here.
  void modeShownAndLogged_data() {
    QTest::addColumn<qulonglong>("hamlib");
    QTest::addColumn<QString>("row");  // the display's mode row
    QTest::addColumn<QString>("adif");  // MODE/SUBMODE
    auto row = [](const char* tag, rmode_t m, const char* shown, const char* adif) {
      QTest::newRow(tag) << qulonglong(m) << QString::fromLatin1(shown) << QString::fromLatin1(adif);
    };
    row("USB", RIG_MODE_USB, "iUsb", "SSB/USB");
    row("LSB", RIG_MODE_LSB, "iLsb", "SSB/LSB");
    row("CW", RIG_MODE_CW, "iCw", "CW/");
    row("CWR", RIG_MODE_CWR, "CW-R", "CW/");
    row("AM", RIG_MODE_AM, "iAm", "AM/");
    row("FM", RIG_MODE_FM, "iFm", "FM/");
    row("WFM", RIG_MODE_WFM, "WFM", "FM/");
    row("RTTY", RIG_MODE_RTTY, "RTTY", "RTTY/");
    row("RTTYR", RIG_MODE_RTTYR, "RTTY-R", "RTTY/");
    row("PKTUSB", RIG_MODE_PKTUSB, "PKTUSB", "PKT/");
    row("PKTLSB", RIG_MODE_PKTLSB, "PKTLSB", "PKT/");
    row("PKTFM", RIG_MODE_PKTFM, "PKTFM", "PKT/");
    row("PSK", RIG_MODE_PSK, "PSK", "PSK/PSK31");
    row("D-STAR", RIG_MODE_DSTAR, "D-STAR", "DIGITALVOICE/DSTAR");
    row("C4FM", RIG_MODE_C4FM, "C4FM", "DIGITALVOICE/C4FM");
    row("SAM", RIG_MODE_SAM, "SAM", "AM/");
    row("SPEC", RIG_MODE_SPEC, "SPEC", "/");
  }
  void modeShownAndLogged() {
    QFETCH(qulonglong, hamlib);
    QFETCH(QString, row);
    QFETCH(QString, adif);
    QVERIFY(m_station && m_station->ctl->reading().valid);
    // The mode first, then a frequency of this row's own: once the display has that
    // frequency, the mode it shows is the row's.
    const qint64 hz = 14'070'000 + 1000 * ++m_rows;
    QVERIFY2(m_daemon.rigctl({u"M"_s, HamlibName(hamlib), u"0"_s, u"F"_s, QString::number(hz)}),
             qPrintable(m_daemon.error()));
    QTRY_COMPARE_WITH_TIMEOUT(m_station->ctl->reading().hz, hz, 5000);
    QCOMPARE(m_station->modeRow(), row);
    const RigReading r = m_station->ctl->reading();
    QCOMPARE(r.adifMode + u'/' + r.adifSubmode, adif);
  }

  // Every mode of the table, read from the dummy: the row's mode comes back, the display
  // shows its label (or its own indicator) and nothing else in the mode row.
  void everyModeOfTheTable() {
    HamlibRig rig(kDummy);
    CatSettings s;
    s.port = u"dummy"_s;
    QVERIFY(rig.open(s));
    auto pollUntil = [&rig](const std::function<bool()>& done) {
      QElapsedTimer t;
      t.start();
      while (!done() && t.elapsed() < 5000) {
        rig.poll();
        QTest::qWait(5);
      }
      return done();
    };
    QVERIFY(pollUntil([&] { return rig.state().link == RigLink::On; }));
    QWidget panel;
    FrontPanel front(&panel);
    int tried = 0;
    for (const RigModeRow& row : kRigModes) {
      if (row.mode == RigMode::None) continue;
      rig.request(RigRequest::Mode(row.mode));
      QVERIFY2(pollUntil([&] { return rig.state().mode == row.mode; }), row.label);
      front.showState(rig.state());
      const bool named = !row.indicator;
      const auto* name = panel.findChild<QLabel*>(u"iModeName"_s);
      QCOMPARE(name->isHidden(), !named);
      if (named) QCOMPARE(name->text(), QLatin1String(row.label));
      for (const RigModeRow& other : kRigModes)
        if (other.indicator)
          QCOMPARE(panel.findChild<QLabel*>(QLatin1String(kIndicators[*other.indicator].name))
                       ->isHidden(),
                   other.mode != row.mode);
      const AdifModeName adif = rig.state().adifMode();
      QCOMPARE(QByteArray(adif.mode.data(), adif.mode.size()), QByteArray(row.adifMode));
      ++tried;
    }
    QCOMPARE(tried, kRigModeCount - 1);
    QVERIFY(rig.close());
    QVERIFY(rig.waitForEndedSessions(10000));
  }
};

QTEST_MAIN(TestRigModes)
#include "test_rigmodes.moc"
