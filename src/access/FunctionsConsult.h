#pragma once

#include "data/DbError.h"
#include "data/Dialect.h"
#include "access/ScreenParameters.h" // CatalogueEntry

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace gtr {

class DbSession;
class ListReport;
class Session;

// "Consulta Funções": searches the suite's function catalogue by a piece of the description,
// for the functions the user may reach in the session's company.
namespace FunctionsConsult {

// What a product line of the suite uses: its modules' code letter and menu prefix (for the
// marking of its own rows) and its pair of authorization and catalogue tables.
struct ProductLine {
    QString productCode;
    QString letter;
    QString menuPrefix;
    QString authorizationTable;
    QString catalogueTable;
};
// The line of a product code; this module's when the code is not listed.
const ProductLine &productLine(const QString &productCode);

struct Query {
    QString authorizationTable; // A
    QString catalogueTable;     // M
    QString codigoEmp;
    QString matricula;
    const Dialect *dialect = &Dialect::forServerType({});
    QString search;    // the typed text, made safe here
    bool todos = true; // "Mostar os menus independente da pesquisa"
};
// From the session and this module's tables.
Query sessionQuery(const Session &session, const QString &search, bool todos);

// The search is a pattern when it holds "%" or "_": then it is used as typed, otherwise
// trimmed and wrapped in "%".
bool isPattern(const QString &safeText);
QString likeValue(const QString &safeText);

QString restrictionSql(const Query &q);
QString existenceSql(const Query &q, bool restricted);
QString listSql(const Query &q, bool restricted);
// The generic look-up's statement on F2 in the search field.
QString lookupSql(const QString &catalogueTable);
// The heading's test that a function sits under it (its code without the last one or two
// characters), opened by opening, for the table alias X.
QString parentTest(const QString &opening, const QString &table, const Dialect &dialect);

// One listed row: the grid's four columns and whether it is a menu heading (underlined).
struct Row {
    QString text; // "-" per character of the trimmed code, then the description
    QString modulo;
    QString funcao;
    QString nome;
    bool heading = false;
    bool ownModule = false; // shown in red
};
Row rowFrom(const QString &funcao, const QString &descricao, const QString &modulo, const QString &nome);

// Whether the row is one of this product's menu entries, looked up among the main window's
// entries (in its order) by their help context numbers.
bool belongsToMenu(const Row &row, const QList<CatalogueEntry> &menu, const ProductLine &line);

struct Result {
    bool restricted = false;
    bool found = false; // false: "Não existe informação para os parâmetros informados."
    QList<Row> rows;    // empty with found: the single row "Sem movimento"
};
// Runs the three statements; a database error other than "no current record" is returned.
DbError run(DbSession &database, const Query &q, Result *result);

// Marks the rows of this product's menu.
void markOwnRows(QList<Row> &rows, const QList<CatalogueEntry> &menu, const ProductLine &line);
// "Mostar só as opções do módulo atual": only the marked rows stay, in the default colour; none
// left empties the list, headings included (false).
bool keepOwnRowsOnly(QList<Row> &rows);

struct ReportData {
    QString menuCaption;
    QString empresaNome;
    QString productCode;
    QString search;
    bool todos = true;
    bool moduloAtual = false;
    QDateTime printedAt;
    QList<Row> rows;
};
QString reportTitle(const ReportData &data);
// The page heading (9 lines) and one line per row: "* " for headings, the description in 100
// characters, the module from column 102.
int reportHeading(ListReport &report, const ReportData &data);
void layoutReport(ListReport &report, const ReportData &data);

} // namespace FunctionsConsult

} // namespace gtr
