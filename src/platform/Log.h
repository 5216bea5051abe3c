#pragma once

#include <QLoggingCategory>

// One category per module, so a run can be filtered with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcRace)
Q_DECLARE_LOGGING_CATEGORY(lcWorld)
Q_DECLARE_LOGGING_CATEGORY(lcStable)
Q_DECLARE_LOGGING_CATEGORY(lcBreeding)
Q_DECLARE_LOGGING_CATEGORY(lcItems)
Q_DECLARE_LOGGING_CATEGORY(lcSocial)
Q_DECLARE_LOGGING_CATEGORY(lcArt)
Q_DECLARE_LOGGING_CATEGORY(lcServer)

namespace qm {

// The text with the values of secret keys (token, tok, auth_token, pw, password) blanked, in
// query-text ("token=abc&pid=1") and in JSON ("\"token\":\"abc\"") alike.
QString RedactSecrets(const QString &text);

// Puts RedactSecrets in front of the message handler, so no path writes a secret to the log.
// Idempotent.
void InstallLogRedaction();

} // namespace qm
