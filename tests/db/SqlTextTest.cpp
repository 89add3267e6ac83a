// The one scan of a statement's text that both binding (one value per name) and the
// adapter (one position per occurrence) rely on.

#include "EmbeddedDatabase.h"
#include "SqlText.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char *sql;
    QStringList occurrences;
    QStringList names;
    QString unterminated;
};

TEST(BindScan, OccurrencesNamesAndWhatIsLeftOpen)
{
    const ScanCase cases[] = {
        {"X = :Empresa AND Y = :EMPRESA OR Z = :empresa", {"Empresa", "EMPRESA", "empresa"}, {"Empresa"}, {}},
        {"SELECT ':NAO', \":NAO2\" FROM T /* :NAO3 */ -- :NAO4\n WHERE A = :SIM", {"SIM"}, {"SIM"}, {}},
        {"WHERE A = 'it''s :NAO' AND B = :B", {"B"}, {"B"}, {}},
        {"TO_CHAR(D, 'HH24:MI:SS') || :H$1#", {"H$1#"}, {"H$1#"}, {}},
        // what Qt's placeholder scan skips: an assignment and a doubled colon
        {"BEGIN X := :A; Y := A::B; END;", {"A"}, {"A"}, {}},
        {"SELECT :1, :2, :1 FROM DUAL", {"1", "2", "1"}, {"1", "2"}, {}},
        // binds before an open region still count; none inside or after it
        {"WHERE A = :A AND B = 'x :B", {"A"}, {"A"}, "texto sem apóstrofo final"},
        {"WHERE A = :A AND \"B :B = 1", {"A"}, {"A"}, "identificador sem aspas finais"},
        {"WHERE A = :A /* :B", {"A"}, {"A"}, "comentário sem fim"},
        {"WHERE A = :A -- :B", {"A"}, {"A"}, {}},
    };
    for (const ScanCase &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db::sqltext::bindOccurrences(sql), c.occurrences);
        EXPECT_EQ(db::sqltext::bindNames(sql), c.names);
        EXPECT_EQ(db::sqltext::scan(sql).unterminated, c.unterminated);
    }
}

TEST(BindScan, TheAdapterRefusesWhatIsLeftOpen)
{
    for (const char *open : {"SELECT 'x FROM DUAL", "SELECT \"X FROM DUAL", "SELECT 1 FROM DUAL /* x"}) {
        SCOPED_TRACE(open);
        try {
            db::translate(QString::fromUtf8(open));
            ADD_FAILURE() << "translated";
        } catch (const db::Error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(db::sqltext::scan(QString::fromUtf8(open)).unterminated));
        }
    }
}

} // namespace
