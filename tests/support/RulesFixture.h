/*
 * Builds the SQL rows and session settings that rule-check tests run on. ruleFixtureStatements
 * returns plain INSERT statements: one counterparty, seven applications with their company detail
 * rows, contract data for A2, one category class, five categories and one unit exclusion. A caller
 * runs them in list order. setUpRuleSession fills a session context for user DEMO in company 01.
 * ruleRow writes one stored rule into a table the caller names, using the same code widths as the
 * fixture.
 */
#pragma once

#include "common/SessionContext.h"
#include "TestDb.h"
#include "data/SqlText.h"

#include <QStringList>

namespace gtr::test {

// A few applications and categories of company 01, one of each kind the rule checks tell apart.
//   A1, A2, 1: open, permitted for payables and receivables (A2 also carries contract data)
//   A3: payables only          A4: closed           A5: not enabled in company 01
//   A6: no counterparty row
//   10 expense   20 revenue   11 expense inactive   12 expense disregarded in unit U1
//   13 expense whose class has no row in ClasseCategoria
inline QStringList ruleFixtureStatements()
{
    // Application codes are stored at width 15 here and in ruleRow, so a rule's origin or
    // destination matches these rows.
    auto apl = [](const QString &code) { return padCode(code, 15); };
    QStringList sql;
    // The only counterparty is "0001" at width 14; A6 points at "9999", which has no row, and that
    // is how it lacks a counterparty.
    sql << QStringLiteral("INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL) VALUES ('J', '%1', 'Fornecedor Um')")
               .arg(padCode(QStringLiteral("0001"), 14));
    struct App {
        const char *code;
        const char *desc;
        const char *closed;
        const char *partner;
        const char *cpg;
        const char *crb;
    };
    // Each entry holds code, description, closed flag, partner, and the payables and receivables
    // permits; A5's null permits send it down the company-02 branch below.
    const App apps[] = {{"A1", "Matriz Administrativa", "N", "0001", "S", "S"},
                        {"A2", "Filial Norte", "N", "0001", "S", "S"},
                        {"A3", "Obra Centro", "N", "0001", "S", "N"},
                        {"A4", "Projeto Encerrado", "S", "0001", "S", "S"},
                        {"A5", "Outra Empresa", "N", "0001", nullptr, nullptr},
                        {"A6", "Sem Parceiro", "N", "9999", "S", "S"},
                        {"1", "Codigo Curto", "N", "0001", "S", "S"}};
    for (const App &a : apps) {
        // A closed application gets the closing date 20250101, an open one eight blanks; the short
        // name is the description cut to 20 characters, e.g. "Matriz Administrativa" (21) becomes
        // "Matriz Administrativ".
        sql << QStringLiteral("INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_CAD, AAPLC_DATA_INI, "
                              "AAPLC_DATA_ATU, AAPLC_DATA_ENC, AAPLC_MATR_ENC, AAPLC_STATUS, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, "
                              "AAPLC_COD_EMPR) VALUES ('%1', '%2', '%3', '20240115', '20240201', '20250310', '%4', '', 'A', '%5', "
                              "'J', '%6')")
                   .arg(apl(QString::fromLatin1(a.code)), QString::fromLatin1(a.desc), QString::fromLatin1(a.desc).left(20),
                        QString::fromLatin1(*a.closed == 'S' ? "20250101" : "        "), QString::fromLatin1(a.closed),
                        padCode(QString::fromLatin1(a.partner), 14));
        // Applications with permits get a company-01 detail row in unit U1 with centre "CC" plus
        // the code, e.g. "CCA1". A5 gets only a company-02 row with every permit 'S', so it exists
        // but is not enabled in 01.
        if (a.cpg)
            sql << QStringLiteral("INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE, AAPDT_CENTRO, "
                                  "AAPDT_PERMITE_CPG, AAPDT_PERMITE_CRB, AAPDT_PERMITE_CTB, AAPDT_PERMITE_ORC, AAPDT_PERMITE_ATV) "
                                  "VALUES ('01', '%1', 'U1      ', 'CC%2', '%3', '%4', 'N', 'N', 'N')")
                       .arg(apl(QString::fromLatin1(a.code)), QString::fromLatin1(a.code), QString::fromLatin1(a.cpg),
                            QString::fromLatin1(a.crb));
        else
            sql << QStringLiteral("INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE, AAPDT_CENTRO, "
                                  "AAPDT_PERMITE_CPG, AAPDT_PERMITE_CRB, AAPDT_PERMITE_CTB, AAPDT_PERMITE_ORC, AAPDT_PERMITE_ATV) "
                                  "VALUES ('02', '%1', 'U1      ', 'CC', 'S', 'S', 'S', 'S', 'S')")
                       .arg(apl(QString::fromLatin1(a.code)));
    }
    // Only A2 has a contract row.
    sql << QStringLiteral("INSERT INTO INFOCONTR (CodigoEmp, Aplicacao) VALUES ('01', '%1')").arg(apl(QStringLiteral("A2")));
    // C1 is the only class row, so category 13, classed "XX", finds no class.
    sql << QStringLiteral("INSERT INTO ClasseCategoria (Codigo, Nome) VALUES ('C1', 'Operacionais')");
    struct Cat {
        const char *code;
        const char *name;
        const char *group;
        const char *inactive;
        const char *classe;
    };
    // Group 'D' marks expense and 'R' revenue; Inativa "1" makes 11 the inactive one.
    const Cat cats[] = {{"10", "Aluguel", "D", "0", "C1"},
                        {"20", "Vendas", "R", "0", "C1"},
                        {"11", "Antiga", "D", "1", "C1"},
                        {"12", "Fretes", "D", "0", "C1"},
                        {"13", "Sem Classe", "D", "0", "XX"}};
    for (const Cat &c : cats)
        sql << QStringLiteral("INSERT INTO Categoria (Codigo, CodigoAlt, Nome, Descricao, Grupo, Inativa, PermAdiant, PermTransf, "
                              "ContaContabil, Classe) VALUES ('%1', 'ALT%1', '%2', '%2 geral', '%3', '%4', 'N', 'N', '', '%5')")
                   .arg(QString::fromLatin1(c.code), QString::fromLatin1(c.name), QString::fromLatin1(c.group),
                        QString::fromLatin1(c.inactive), QString::fromLatin1(c.classe));
    // Category 12 is excluded for company 01 in unit U1, written with the same eight-character
    // unit value as the detail rows.
    sql << QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, MatrAtual) VALUES ('01', 'U1      ', "
                          "'12', 'DEMO')");
    return sql;
}

// The user is padded to width 15, and numbers use a comma as decimal separator.
inline void setUpRuleSession(SessionContext &context)
{
    context.matricula = padCode(QStringLiteral("DEMO"), 15);
    context.codigoEmp = QStringLiteral("01");
    context.empresaNome = QStringLiteral("Alfa Indústria Ltda");
    context.empresaNomeAbrev = QStringLiteral("Alfa");
    context.decimalSeparator = QStringLiteral(",");
}

// A stored rule of company 01, with today's date.
inline QString ruleRow(const QString &table, const QString &origin, const QString &category, const QString &destination,
                       const QString &percent)
{
    // Codes are padded to the column widths (15, 2, 15); percent goes in unquoted as an SQL
    // number, e.g. "50.5".
    return QStringLiteral("INSERT INTO %1 (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, MATRATUAL) "
                          "VALUES ('01', '%2', '%3', '%4', %5, 'DEMO')")
        .arg(table, padCode(origin, 15), padCode(category, 2), padCode(destination, 15), percent);
}

} // namespace gtr::test
