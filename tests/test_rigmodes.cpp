// The radio's modes through Hamlib: every mode of the table named on the display and
// carried with its ADIF mode, from Hamlib's dummy radio and through a rigctld daemon.
#include "fixtures/PanelView.h"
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

using namespace Qt::StringLiterals;

namespace {

constexpr int kDummy = 1;
constexpr int kRigctld = 2;

// Hamlib's own name of a mode, as rigctl takes it.
QString HamlibName(rmode_t mode) { return QString::fromLatin1(rig_strrmode(mode)); }

}  // namespace

class TestRigModes : public QObject {
  Q_OBJECT
 private slots:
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
    Rigctld daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    Station st;
    st.use(kRigctld, daemon.address());
    st.click("btnCAT");
    QTRY_VERIFY_WITH_TIMEOUT(st.ctl->reading().valid, 5000);
    QVERIFY2(daemon.rigctl({u"M"_s, HamlibName(hamlib), u"0"_s, u"F"_s, u"14074000"_s}),
             qPrintable(daemon.error()));
    QTRY_COMPARE_WITH_TIMEOUT(st.modeRow(), row, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(st.ctl->reading().hz, 14'074'000, 5000);
    const RigReading r = st.ctl->reading();
    QVERIFY(r.valid);
    QCOMPARE(r.adifMode + u'/' + r.adifSubmode, adif);
    st.click("btnCAT");
    QCOMPARE(st.ctl->reading(), RigReading{});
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
