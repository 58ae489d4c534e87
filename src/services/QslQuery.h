#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <utility>
#include <vector>

// A GET address with its query built from names and values, each value percent-encoded whole
// (a "+", "&" or "=" in a password reaches the server as itself).
QUrl UrlWithQuery(const QUrl& base, const std::vector<std::pair<const char*, QString>>& items);
