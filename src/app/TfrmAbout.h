#pragma once
#include <QDialog>

class QLabel;

// The About box: program name and version, a picture of the radio, and a link to our web site.
// The link is underlined while the pointer is anywhere over the box.
class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  static QString WebAddress();
  // The country list's date ("20230502"); empty: none read.
  void setCountryListVersion(const QString& version);
  void HyperLinkClick();
  bool linkUnderlined() const;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void setLinkUnderlined(bool on);
  void followPointer();
  QLabel* HyperLink = nullptr;
  QLabel* CountryList = nullptr;
};
