#pragma once

class QTabWidget;

// Gives each page title of `tabs` less room beside its text, in the application's style, so
// that more titles share a fixed width without scroll arrows.
void CompactTabTitles(QTabWidget* tabs);
