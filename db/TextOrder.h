#pragma once
// The order of texts in the session's ORDER BY. The plant's session, once its
// language parameters are set, sorts as a West European monolingual sort: letters by
// their base letter first, without case or accent; then, where those tie over the
// whole text, unaccented before accented and lower case before upper case; blanks,
// punctuation and digits before letters. Comparisons (=, <, MIN, MAX) stay binary.

#include <QByteArrayView>
#include <sqlite3.h>

namespace db {

struct SessionState;

inline constexpr const char *kTextOrderCollation = "ORA_NLS_SORT";

// < 0, 0 or > 0 as UTF-8 text a sorts before, with or after b.
int compareLinguistic(QByteArrayView a, QByteArrayView b);

// The collation the translator names in ORDER BY: binary until the session has set
// its language parameters, linguistic after.
void registerTextOrder(sqlite3 *handle, SessionState *session);

} // namespace db
