// Placeholder until the transceiver panel lands.
#include "cat/CatControl.h"
CatControl::CatControl(QWidget*, QObject*, QObject* parent) : QObject(parent) {}
CatControl::~CatControl() = default;
void CatControl::setOptionsEntries(QAction*, QAbstractButton*) {}
bool CatControl::isCatOn() const { return false; }
void CatControl::btnCATClick() {}
void CatControl::hideDisplay() {}
QString CatControl::shownFreqText() const { return {}; }
