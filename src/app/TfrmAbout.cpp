#include "app/TfrmAbout.h"

#include "ui/Dialogs.h"
#include "ui/Resources.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QFrame* InnerPanel(QWidget* parent, const char* name, const QRect& r) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setGeometry(r);
  return f;
}

QLabel* StaticText(QWidget* parent, const char* name, const QRect& r, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  return l;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  EnsureResources();
  setObjectName("frmAbout");
  setWindowTitle(tr("О программе..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setFixedSize(384, 264);
  setModal(true);
  KeepCentred(this);

  QFrame* panel1 = InnerPanel(this, "Panel1", {8, 8, 369, 217});
  QFrame* panel3 = InnerPanel(panel1, "Panel3", {104, 8, 161, 81});
  auto* image2 = new QLabel(panel3);
  image2->setObjectName("Image2");
  image2->setGeometry(panel3->contentsRect());
  image2->setAlignment(Qt::AlignCenter);
  const QPixmap radio(":/images/radio.svg");
  image2->setPixmap(radio.scaled(image2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

  QLabel* title = StaticText(panel1, "StaticText1", {64, 96, 241, 33},
                             tr("Marlox Аппаратный журнал, CAT управление Yaesu FT-840"));
  // The desktop's sans font is wider than the classic one: its condensed face keeps the
  // title to the two lines the box has room for.
  QFont bold(QStringLiteral("DejaVu Sans Condensed"));
  bold.setBold(true);
  bold.setPixelSize(14);
  title->setFont(bold);
  title->setWordWrap(true);

  StaticText(panel1, "StaticText2", {96, 144, 185, 17}, tr("Версия - 1.0 beta. Сборка - 588"));
  QLabel* free = StaticText(panel1, "StaticText3", {88, 168, 201, 17}, tr("Бесплатная программа"));
  free->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  HyperLink = StaticText(panel1, "HyperLink", {88, 190, 201, 17}, WebAddress());
  HyperLink->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  HyperLink->setCursor(Qt::PointingHandCursor);
  QPalette pal = HyperLink->palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  HyperLink->setPalette(pal);
  HyperLink->installEventFilter(this);

  // Beside the close button: the country list's date, from the "=VER" entry of cty.dat.
  CountryList = new QLabel(this);
  CountryList->setObjectName("CountryList");
  CountryList->setGeometry(8, 236, 132, 17);
  setCountryListVersion(QString());

  auto* close = new QPushButton(QIcon(":/images/close.svg"), tr("Закрыть"), this);
  close->setObjectName("BitBtn1");
  close->setGeometry(144, 232, 97, 25);
  // The Cancel result, 2, as every cancelling button of the program.
  connect(close, &QPushButton::clicked, this, [this]() { done(2); });

  // Every control of the box reports pointer entry and exit to the box.
  for (QWidget* w : findChildren<QWidget*>())
    if (w != HyperLink) w->installEventFilter(this);
}

void TfrmAbout::setCountryListVersion(const QString& version) {
  CountryList->setText(tr("Список стран: %1").arg(version.isEmpty() ? tr("нет") : version));
}

QString TfrmAbout::WebAddress() { return QStringLiteral("https://marlox.example.org"); }

void TfrmAbout::HyperLinkClick() {
  // Whether a browser starts is not reported; the box stays open either way.
  QDesktopServices::openUrl(QUrl(WebAddress()));
}

bool TfrmAbout::linkUnderlined() const { return HyperLink->font().underline(); }

void TfrmAbout::setLinkUnderlined(bool on) {
  QFont f = HyperLink->font();
  if (f.underline() == on) return;
  f.setUnderline(on);
  HyperLink->setFont(f);
}

void TfrmAbout::followPointer() {
  // Called after every entry or exit of the box or one of its controls; the pointer is over the
  // box exactly while the box itself is marked as under the mouse.
  QTimer::singleShot(0, this, [this]() { setLinkUnderlined(testAttribute(Qt::WA_UnderMouse)); });
}

bool TfrmAbout::event(QEvent* e) {
  if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) followPointer();
  return QDialog::event(e);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) followPointer();
  if (watched == HyperLink && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton && HyperLink->rect().contains(me->position().toPoint()))
      HyperLinkClick();
  }
  return QDialog::eventFilter(watched, e);
}
