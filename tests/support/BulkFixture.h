#pragma once

#include "RulesFixture.h"

namespace gtr::test {

// Companies, permissions and units around the rule fixture, for the copy to other companies.
//   01 (session): units U1 (default) and U2      02: units X1 (default) and X2
//   03: no unit     04: units Y1, no permission for DEMO      DEMO permitted in 01, 02, 03
// Disregarded in 01: 12 in U1 (rule fixture), 10 in U1, 20 in U2 only.
inline QStringList companyFixtureStatements()
{
    QStringList sql;
    const char *companies[][2] = {{"01", "Alfa"}, {"02", "Beta"}, {"03", "Gama"}, {"04", "Delta"}};
    for (const auto &c : companies)
        sql << QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao) VALUES ('%1', '%2 Ltda', '%2', 'R$   ')")
                   .arg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    const QString user = padCode(QStringLiteral("DEMO"), 15);
    sql << QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME) VALUES ('%1', 'Demonstracao')").arg(user);
    for (const char *c : {"01", "02", "03"})
        sql << QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('%1', '%2', 1)")
                   .arg(QString::fromLatin1(c), user);
    sql << QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('04', '%1', 1)")
               .arg(padCode(QStringLiteral("OUTRO"), 15));
    const char *units[][3] = {{"01", "U1", "Unidade Sede"},
                              {"01", "U2", "Unidade Filial"},
                              {"02", "X1", "Beta Sede"},
                              {"02", "X2", "Beta Filial"},
                              {"04", "Y1", "Delta Sede"}};
    for (const auto &u : units)
        sql << QStringLiteral("INSERT INTO Unidade (CodigoEmp, Codigo, Nome, NomeAbrev) VALUES ('%1', '%2', '%3', '%3')")
                   .arg(QString::fromLatin1(u[0]), padCode(QString::fromLatin1(u[1]), 8), QString::fromLatin1(u[2]));
    sql << QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, MatrAtual) VALUES ('01', 'U1      ', "
                          "'10', 'DEMO')");
    sql << QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, MatrAtual) VALUES ('01', 'U2      ', "
                          "'20', 'DEMO')");
    return sql;
}

} // namespace gtr::test
