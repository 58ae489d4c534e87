#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QByteArray>

// Pure readers of the two services' XML replies: bytes in, a reply out. Nothing here trusts the
// bytes: any input gives a reply, the refusals say why.
CallbookReply ParseQrzReply(const QByteArray& bytes);
CallbookReply ParseHamqthReply(const QByteArray& bytes);
CallbookReply ParseCallbookReply(CallbookService service, const QByteArray& bytes);

// Whether `call` may be sent: 1 to 20 characters of A-Z, 0-9 and "/" (any case; not "/" alone).
bool IsSendableCall(const QString& call);
