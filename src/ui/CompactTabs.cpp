/*
 * Halves the horizontal padding of tab titles through a proxy style set on the tab bar alone.
 */
#include "ui/CompactTabs.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

namespace {

class CompactTabsStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? value / 2 : value;
  }
};

}  // namespace

void CompactTabTitles(QTabWidget* tabs) {
  auto* style = new CompactTabsStyle;
  // A widget does not own the style set on it, so the tab widget is made its parent and deletes
  // it.
  style->setParent(tabs);
  tabs->tabBar()->setStyle(style);
}
