// Demo data set of the "Grupo Alfa" (companies 01, 02 and 03, two units each). Today is
// fixed at 30/11/2026; payables, receivables and bank movements cover May to November 2026, so
// a consult on today shows movement in each of its six months.
//
// Demo users (log in with the user code and password below):
//
//   User      Password  Companies   What it shows
//   DEMO      DEMO2026  01 02 03    no function grants, so every menu entry is enabled
//   RESTRITO  REST2026  01 02       grants in AutorizaMatr: on 01 the rule tables and the
//                                   consults (F1 F11 F13 F17 F3 F31), on 02 only the monthly
//                                   consult (F3 F31); screen parameters set to "N"
//   EXPIRADO  EXPI2026  01          password renewed on 15/07/2026, more than three months
//                                   ago: the login answers "Senha expirou e deverá ser
//                                   alterada"; no e-mail address
//   GERENTE   GERE2026  01 03       exchanges e-mail with DEMO, has a notification
//
// DEMO, RESTRITO and GERENTE renewed their passwords on 16/11/2026 (EXPIRADO on 15/07/2026);
// `gtr-cli init-db --demo` moves both dates so that the first is the day the database is
// created. The login compares the date with the server clock, so three months and a day later
// they too are asked to change it ("Alterar Senha" in the login window renews it).
//
// Rules: company 01 has complete (100 %) and incomplete expense and revenue rule sets, one
// of them spread in thirds (33.33/33.33/33.34); company 02 has complete sets, one with the
// origin application among its destinations; company 03 has one incomplete set. Category 14
// (with a rule set of its own) and the inactive 19 are disregarded in unit 0001 of company 01,
// category 15 in unit 0002 of company 01 and in unit 0001 of company 02.

#include "DemoData.h"

#include "SeededRandom.h"

#include "common/Money.h"
#include "access/PasswordCipher.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>
#include <memory>

namespace gtr {

namespace {

// Field widths of the padded codes; every key built below goes through padCode with one of these,
// so rows written here compare equal to codes padded the same way elsewhere.
constexpr int kCompanyWidth = 2;
constexpr int kUserWidth = 15;
constexpr int kUnitWidth = 8;
constexpr int kApplicationWidth = 15;
constexpr int kCategoryWidth = 2;
constexpr int kCurrencyWidth = 5;
constexpr int kFunctionWidth = 8;
constexpr int kDocumentCodeWidth = 10;
constexpr int kCounterpartyWidth = 14;
constexpr int kSerieWidth = 3;
constexpr int kNumberWidth = 10;
constexpr int kInstalmentWidth = 3;
constexpr int kAgencyWidth = 6;
constexpr int kAccountWidth = 15;

// Currency codes are padded once, at static initialisation, and are reused as bound values and as
// default arguments of payable and receivable.
const QString kReal = padCode(QStringLiteral("R$"), kCurrencyWidth);
const QString kDollar = padCode(QStringLiteral("US$"), kCurrencyWidth);
const QString kUnitMain = padCode(QStringLiteral("0001"), kUnitWidth);
const QString kUnitBranch = padCode(QStringLiteral("0002"), kUnitWidth);

// The last day that any payment, clearing or change may fall on; instalments and bank movements
// dated after it are left open or unchanged.
QDate lastMovementDay() { return demoToday(); }
// Every monthly loop starts here and steps one month at a time while it is not after today, so it
// runs for the first days of May through November.
QDate firstMovementDay() { return QDate(2026, 5, 1); }

using Random = SeededRandom;

// A null value typed as a string, so the bound parameter is SQL NULL yet keeps a text type, in
// line with the other values bound as text.
QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
// Multiplies by 100 because the quotations below pass ten-thousandths to Money::fromUnits; for
// example 5000 cents becomes "50.00". Rule percentages in hundredths of a per cent go through here
// as well, so 5000 is also written as "50.00".
QString money(qint64 cents) { return Money::fromUnits(cents * 100).toString(2); }
// Dates without a time are written at midnight in the same text form as dateTimeText, for example
// "2026-05-01 00:00:00".
QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
// Seconds default to zero, so the log and mail times given without them fall on the whole minute.
QString dateTimeText(const QDate &d, int hour, int minute, int second = 0)
{
    return QDateTime(d, QTime(hour, minute, second)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// An absent date, such as an open instalment's payment, becomes a typed NULL and not an empty
// text.
QVariant optionalDate(const std::optional<QDate> &d) { return d ? QVariant(dateText(*d)) : nullText(); }
// These helpers take Latin-1 literals only; names with accents are converted with fromUtf8 where
// they are used.
QString user(const char *code) { return padCode(QString::fromLatin1(code), kUserWidth); }
QString company(const char *code) { return padCode(QString::fromLatin1(code), kCompanyWidth); }
QString application(const char *code) { return padCode(QString::fromLatin1(code), kApplicationWidth); }
QString category(const char *code) { return padCode(QString::fromLatin1(code), kCategoryWidth); }
QString documentCode(const char *code) { return padCode(QString::fromLatin1(code), kDocumentCodeWidth); }
// A run of spaces of the given width, used for key and user columns that must be present but have
// no value.
QString blanks(int width) { return QString(width, QLatin1Char(' ')); }
// Percentages as the log shows them: "###,##0.00" with the regional separators.
QString logPercent(int hundredths) { return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0')); }
// A share of an amount, in whole cents.
qint64 share(qint64 cents, int hundredthsOfPercent) { return cents * hundredthsOfPercent / 10000; }

// Expects a month from 1 to 12; the name goes into the histories as, for example, "maio/2026".
const char *monthName(int month)
{
    static const char *names[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // The month number is one-based, so it is shifted to index the array.
    return names[month - 1];
}

// Prepared INSERT statements with bound values, one per table, run inside the caller's
// transaction. The first failure is kept and every later insert is skipped.
class Inserter {
public:
    // Keeps only a reference to the session, so the session must outlive the inserter and the
    // statements it prepares.
    explicit Inserter(DbSession &session) : m_session(session) {}

    // Prepares one INSERT with a positional mark per column and keeps it under the table name;
    // defining the same table again replaces the earlier statement.
    void define(const QString &table, const QStringList &columns)
    {
        // Each statement has its own query object on the session's database, so the prepared
        // statements of different tables stay ready together.
        auto query = std::make_unique<QSqlQuery>(m_session.database());
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // After a failure nothing more is prepared, yet the statement is still stored, so later
        // adds find it and stop at the error check rather than reporting a missing layout.
        if (!m_error.isError() && !query->prepare(sql))
            m_error = DbSession::errorFrom(*query, sql);
        // The column count is kept so that add can reject a value list whose length does not match
        // the layout.
        m_statements[table] = Statement{std::move(query), int(columns.size())};
    }

    // Binds the values by position in the order the table was defined with, then runs the
    // statement.
    void add(const QString &table, const QVariantList &values)
    {
        // Once any step has failed, every later insert is skipped, so the first error is the one
        // that reaches the caller.
        if (m_error.isError())
            return;
        auto found = m_statements.find(table);
        // An unknown table, or a value list longer or shorter than its column list, is reported as
        // a server failure naming the table, and nothing is executed.
        if (found == m_statements.end() || found->second.columns != values.size()) {
            m_error.number = ErrServerFailed;
            m_error.description = QStringLiteral("Dados de demonstração sem o leiaute da tabela ") + table;
            m_error.source = QStringLiteral("demo-data");
            return;
        }
        QSqlQuery &query = *found->second.query;
        // Values are bound by index, so their order must match the column order given to define.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        // A failing execution is recorded together with the table name, which makes every later
        // add return at once.
        if (!query.exec())
            m_error = DbSession::errorFrom(query, QStringLiteral("INSERT INTO ") + table);
    }

    // A non-error value here means every define and add so far has succeeded.
    const DbError &error() const { return m_error; }

private:
    // A prepared query together with the number of columns it binds.
    struct Statement {
        std::unique_ptr<QSqlQuery> query;
        int columns = 0;
    };
    DbSession &m_session;
    // Keyed by table name; the ordered map is only looked up, never walked.
    std::map<QString, Statement> m_statements;
    // The first error raised by any define or add; it stays unchanged after that.
    DbError m_error;
};

// A counterparty as it appears in the document and movement keys: "F" for the suppliers, "C" for
// the customers, "E" for the group's companies, and a single space with blank code for bank
// movements that have none.
struct Counterparty {
    QString type;
    QString code;
};

// One application and category that an instalment is split across.
struct Split {
    QString application;
    QString category;
    // In forEachSplit the last split ignores this field and takes whatever the earlier ones left
    // over.
    int hundredths; // share of the instalment in hundredths of a per cent; the last takes the rest
};

// One instalment of a payable or receivable, in whole cents.
struct Instalment {
    qint64 cents = 0;
    QDate due;
    // Empty while the instalment is open; statusOf turns a document with any open instalment into
    // "A ".
    std::optional<QDate> paid;
    qint64 discount = 0;
    qint64 surcharge = 0;
    // Empty for an ordinary payment, for which the writers put the usual settling document code;
    // otherwise it names the document that settled the instalment.
    QString settledBy;
    // Withheld taxes and other deductions of receivables.
    qint64 irrf = 0, inss = 0, csll = 0, cofins = 0, pis = 0, iss = 0, otherDeductions = 0;
};

// Everything the writers need to emit one payable or receivable with its instalments and their
// splits.
struct Document {
    QString company;
    QString unit;
    Counterparty party;
    QString code;
    QString serie;
    QString number;
    // A two-character status; "Q " is the settled status that statusOf turns into "A " while any
    // instalment is open.
    QString status;
    QString currency;
    QString history;
    QDate emission;
    QList<Instalment> instalments;
    QList<Split> splits;
};

// Builds the whole data set through one Inserter, in the order run lays out; later steps read the
// companies, counterparties and numbering counters that earlier steps fill.
class DemoGenerator {
public:
    // The generator is seeded with a fixed value, so the same scale yields the same data set as
    // long as the order of draws is kept. A scale below one is raised to one, and an invalid
    // renewal date falls back to 16/11/2026.
    DemoGenerator(DbSession &session, int scale, const std::function<void(const QString &)> &progress, const QDate &passwordRenewal)
        : m_insert(session), m_random(20261130), m_scale(qMax(1, scale)), m_progress(progress),
          m_renewal(passwordRenewal.isValid() ? passwordRenewal : QDate(2026, 11, 16))
    {
    }

    // Runs each step whatever happened before; the Inserter drops every insert after the first
    // failure, and that failure is what is returned.
    DbError run()
    {
        // Every table must be defined before the first add, or add reports a missing layout.
        defineTables();
        step(QStringLiteral("Empresas, unidades e usuários"));
        companies();
        users();
        parameters();
        step(QStringLiteral("Aplicações, categorias e contrapartes"));
        counterparties();
        applications();
        categories();
        step(QStringLiteral("Regras de rateio"));
        rules();
        step(QStringLiteral("Moedas e cotações"));
        currencies();
        banks();
        // The order of these calls fixes the order of the random draws, and with it every value
        // that follows. Moving a step or adding a draw changes all the data generated after it.
        for (const QString &c : m_companies) {
            step(QStringLiteral("Contas a pagar da empresa ") + c);
            payables(c);
            step(QStringLiteral("Contas a receber da empresa ") + c);
            receivables(c);
            step(QStringLiteral("Movimentos bancários da empresa ") + c);
            bankMovements(c);
        }
        step(QStringLiteral("Notificações e e-mails"));
        notificationsAndMail();
        // Returns the first error recorded by the Inserter, or a non-error value when every insert
        // succeeded.
        return m_insert.error();
    }

private:
    // No progress is reported once an insert has failed, so the caller does not see steps that did
    // nothing.
    void step(const QString &text)
    {
        if (m_progress && !m_insert.error().isError())
            m_progress(text);
    }

    // Each table's column list must list the values in the order its add calls pass them; a count
    // that does not match makes add fail with the table name.
    void defineTables()
    {
        // The columns each table is written with, in the order of the values below.
        static const char *const layouts[][2] = {
            {"Empresa", "Codigo,Nome,NomeAbrev,MoedaPadrao,EndCobranca,EndPagamento,UsaZav,TipoEmpresa,CodigoEmpresa"},
            {"Unidade", "CodigoEmp,Codigo,Nome,NomeAbrev"},
            {"GRLAMATR", "AMATR_MATRICULA,AMATR_SENHA,AMATR_RENOVA,AMATR_NOME,AMATR_EMAIL"},
            {"Permissao", "CodigoEmp,Matricula,Prioridade"},
            {"AutorizaMatr", "CodigoEmp,Matricula,Funcao"},
            {"PARAMIMP", "LocalAnexo"},
            {"PARAMIMPINT", "CodigoEmp,CodigoMatricula,OPCAO,LocalAnexo"},
            {"PARAMIMPEMAIL", "LocalEmail,LocalAnexo"},
            {"PARAMAMB", "USUARIO,AmbTelas"},
            {"PARAMAMBMR", "USUARIO,MODULO,ResAjustada"},
            {"DocNumero", "CodigoEmp,Codigo,Numero"},
            {"InfoConex", "CodigoMatricula,Aplicacao,Conexao,DataAtual"},
            {"KORAMENUSEL", "Funcao,Descricao,Nome,Modulo"},
            {"SUPAEMPR", "AEMPR_TIPO,AEMPR_CODIGO,AEMPR_RAZAO_SOCIAL,AEMPR_NOME_ABREV"},
            {"GRLAAPLC",
             "AAPLC_CODIGO,AAPLC_DESCRICAO,AAPLC_ABREVIADA,AAPLC_DATA_CAD,AAPLC_DATA_INI,AAPLC_DATA_ATU,"
             "AAPLC_DATA_ENC,AAPLC_MATR_ENC,AAPLC_STATUS,AAPLC_ENCERRADA,AAPLC_TIPO_EMPR,AAPLC_COD_EMPR"},
            {"GRLAAPDT",
             "AAPDT_EMPRESA,AAPDT_APLICACAO,AAPDT_UNIDADE,AAPDT_CENTRO,AAPDT_PERMITE_CPG,AAPDT_PERMITE_CRB,"
             "AAPDT_PERMITE_CTB,AAPDT_PERMITE_ORC,AAPDT_PERMITE_ATV"},
            {"INFOCONTR", "CodigoEmp,Aplicacao"},
            {"ClasseCategoria", "Codigo,Nome"},
            {"Categoria", "Codigo,CodigoAlt,Nome,Descricao,Grupo,Inativa,PermAdiant,PermTransf,ContaContabil,Classe"},
            {"CCategoriaAplicacao", "CodigoEmp,Categoria"},
            {"CatEmpOrcamento", "CodigoEmp,Codigo"},
            {"CategoriaOrcamento", "CodigoEmp,Codigo"},
            {"CodNFSE", "Codigo,Categoria"},
            {"PARAMContaBIL", "CodigoEmp,PLANOATUAL"},
            {"PlanoDetalhe", "CodigoEmp,CodigoPlano,CodigoConta,Descricao"},
            {"RATEIODESPESA", "CODIGOEMP,APLICACAOORI,CATEGORIAORI,APLICACAODEST,PERCRATEIO,DATAATUAL,MATRATUAL"},
            {"RATEIORECEITA", "CODIGOEMP,APLICACAOORI,CATEGORIAORI,APLICACAODEST,PERCRATEIO,DATAATUAL,MATRATUAL"},
            {"LOGRATEIOGTR",
             "CodigoEmp,AplicacaoOri,CategoriaOri,AplicacaoDest,Tipo,DataLog,Sequencia,Operacao,Original,Novo,"
             "CodigoMatricula"},
            {"CATEGORIAGTR", "CodigoEmp,CodigoUnidade,Categoria,DataAtual,MatrAtual"},
            {"GRLAMOED", "AMOED_CODIGO,AMOED_DESCRICAO"},
            {"GRLACOTA", "ACOTA_MOEDA_COTA,ACOTA_DATA_COTA,ACOTA_VALOR_COTA"},
            {"Banco", "CodigoEmp,Codigo,Nome,MOEDA"},
            {"CONTA", "CODIGOEMP,CODIGOBANCO,CODIGOAGENCIA,CODIGO,INATIVA,INTERNA"},
            {"DOCUMENTOP",
             "CodigoEmp,CodigoUnidade,TipoEmpresa,CodigoEmpresa,CodigoDocumento,Serie,Numero,Status,MOEDA,"
             "DocRef,NumRef,Historico"},
            {"PARCELAP",
             "CodigoEmp,CodigoUnidade,TipoEmpresa,CodigoEmpresa,CodigoDocumento,Serie,Numero,Parcela,"
             "DoctoRecebimento,VALOR"},
            {"APLICACAOP",
             "CodigoEmp,CodigoUnidade,TipoEmpresa,CodigoEmpresa,CodigoDocumento,Serie,Numero,Parcela,"
             "CODIGOAPLICACAO,CODIGOCATEGORIA,EMISSAO,VENCIMENTO,RECEBIMENTO,VALOR,VALORDESCONTO,"
             "VALORACRESCIMO"},
            {"DOCUMENTOR",
             "CodigoEmp,CodigoUnidade,CodigoDocumento,Serie,Numero,TipoEmpresa,CodigoEmpresa,Status,MOEDA,"
             "DocRef,NumRef,Historico"},
            {"PARCELAR",
             "CodigoEmp,CodigoUnidade,CodigoDocumento,Serie,Numero,Parcela,DoctoRecebimento,VALOR,VALORIRRF,"
             "VALORINSS,VALORCSLL,VALORCOFINS,VALORPIS,VALORISS,VALOROUTROD,VALORDESCONTO"},
            {"APLICACAOR",
             "CodigoEmp,CodigoUnidade,CodigoDocumento,Serie,Numero,Parcela,CODIGOAPLICACAO,CODIGOCATEGORIA,"
             "EMISSAO,VENCIMENTO,RECEBIMENTO,VALOR,VALORDESCONTO,VALORACRESCIMO"},
            {"DOCANEXOP", "CodigoEmp,CodigoUnidade,TipoEmpresa,CodigoEmpresa,CodigoDocumento,Serie,Numero,Sequencia,DOCUMENTO"},
            {"DOCANEXOR", "CodigoEmp,CodigoUnidade,CodigoDocumento,Serie,Numero,Sequencia,DOCUMENTO"},
            {"OBSERVACAOP",
             "CodigoEmp,CodigoUnidade,TipoEmpresa,CodigoEmpresa,CodigoDocumento,Serie,Numero,Parcela,Linha,"
             "OBSERVACAO"},
            {"OBSERVACAOR", "CodigoEmp,CodigoUnidade,CodigoDocumento,Serie,Numero,Parcela,Linha,OBSERVACAO"},
            {"MOVIMENTOBANCO",
             "CodigoEmp,CodigoBanco,CodigoAgencia,CodigoConta,CodigoDocumento,Numero,Data,Hora,APLICACAO,"
             "CATEGORIA,VALOR,CodigoUnidade,TipoEmpresa,CodigoEmpresa,Historico,Compensacao,CONTABILIZADO,"
             "TRANSFERENCIA,ADIANTAMENTO,CREDITOCHEQUE,MatrCad,DataCad,MatrAlt,DataAlt,MatrComp,DataComp,"
             "MANUAL,SINAL"},
            {"NOTIFICACOES", "Matricula,NOTIFICACAO"},
            {"GRLAEVML",
             "DE,DENOME,PARA,PARANOME,DATAENVIO,COPIAESC,COPIA,ASSUNTO,MENSAGEM,ANEXO1,ANEXO2,Documento,"
             "NUMERO,DATAEFE"},
        };
        // The column list is split on commas, so the column names must not contain spaces.
        for (const auto &layout : layouts)
            m_insert.define(QString::fromLatin1(layout[0]), QString::fromLatin1(layout[1]).split(QLatin1Char(',')));
    }

    // The companies must be created first: counterparties, applications, categories, banks and the
    // documents all loop over m_companies or read the stored CNPJs.
    void companies()
    {
        struct Def {
            const char *code, *name, *shortName, *cnpj, *street, *mainUnit, *branchUnit;
        };
        const Def defs[] = {
            {"01", "Alfa Distribuidora de Alimentos Ltda", "ALFA DISTRIBUIDORA", "11222333000181", "Av. das Nações, 1500 - São Paulo - SP",
             "Matriz - São Paulo", "Filial - Guarulhos"},
            {"02", "Alfa Indústria de Embalagens Ltda", "ALFA EMBALAGENS", "11222333000262", "Rod. Anhanguera, km 98 - Campinas - SP",
             "Matriz - Campinas", "Filial - Sumaré"},
            {"03", "Alfa Serviços Logísticos Ltda", "ALFA LOGISTICA", "11222333000343", "Av. Portuária, 220 - Santos - SP",
             "Matriz - Santos", "Filial - Cubatão"},
        };
        for (const Def &d : defs) {
            const QString code = company(d.code);
            // The padded codes are kept in definition order, so the first entry is company 01,
            // which the later steps treat as the first company.
            m_companies << code;
            m_companyCnpj[code] = QString::fromLatin1(d.cnpj);
            const QString street = QString::fromUtf8(d.street);
            m_insert.add(QStringLiteral("Empresa"),
                         {code, QString::fromUtf8(d.name), QString::fromUtf8(d.shortName), kReal, street, street, QStringLiteral("N"),
                          QStringLiteral("J"), QString::fromLatin1(d.cnpj)});
            const QString mainName = QString::fromUtf8(d.mainUnit);
            const QString branchName = QString::fromUtf8(d.branchUnit);
            // The unit's short name is the upper-cased name cut to twenty characters, for example
            // "MATRIZ - SÃO PAULO".
            m_insert.add(QStringLiteral("Unidade"), {code, kUnitMain, mainName, mainName.toUpper().left(20)});
            m_insert.add(QStringLiteral("Unidade"), {code, kUnitBranch, branchName, branchName.toUpper().left(20)});
            // Plan "001" is the one categories later fills with an account for each category in
            // each company.
            m_insert.add(QStringLiteral("PARAMContaBIL"), {code, QStringLiteral("001")});
        }
    }

    // Writes the four users with enciphered passwords, their renewal dates and their company
    // permissions, then RESTRITO's function grants.
    void users()
    {
        struct Def {
            const char *code, *password;
            bool expired;
            const char *name, *email;
            QStringList companies;
        };
        const Def defs[] = {
            {"DEMO", "DEMO2026", false, "Usuário de Demonstração", "demo@grupoalfa.example", {"01", "02", "03"}},
            {"RESTRITO", "REST2026", false, "Renata Restrita Lopes", "restrito@grupoalfa.example", {"01", "02"}},
            {"EXPIRADO", "EXPI2026", true, "Eduardo Expirado Souza", "", {"01"}},
            {"GERENTE", "GERE2026", false, "Gabriela Gerente Martins", "gerente@grupoalfa.example", {"01", "03"}},
        };
        // Renewal dates are stored as yyyyMMdd text, for example "20261116" with the default date.
        const QString renewed = m_renewal.toString(QStringLiteral("yyyyMMdd"));
        // With the default renewal of 16/11/2026 this gives 16/07/2026 less one day, that is
        // 15/07/2026, well more than three months before the other users' date.
        const QString expiredRenewal = m_renewal.addMonths(-4).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        for (const Def &d : defs) {
            const QString matricula = user(d.code);
            // The password is enciphered through CipherPassword with "1" as its second argument,
            // so only the enciphered text reaches the table.
            const QString enciphered = CipherPassword(QString::fromLatin1(d.password), QStringLiteral("1"));
            m_insert.add(QStringLiteral("GRLAMATR"),
                         {matricula, enciphered, d.expired ? expiredRenewal : renewed, padCode(QString::fromUtf8(d.name), 40),
                          padCode(QString::fromLatin1(d.email), 50)});
            // Each company in the user's list gets one permission row with priority 1; a user
            // without a row for a company is given no row for it here.
            for (const QString &c : d.companies)
                m_insert.add(QStringLiteral("Permissao"), {padCode(c, kCompanyWidth), matricula, 1});
        }
        // RESTRITO works through function grants only.
        for (const char *f : {"F1", "F11", "F13", "F17", "F3", "F31"})
            m_insert.add(QStringLiteral("AutorizaMatr"),
                         {company("01"), user("RESTRITO"), padCode(QString::fromLatin1(f), kFunctionWidth)});
        // Company 02 gets only the monthly consult grants, F3 and F31.
        for (const char *f : {"F3", "F31"})
            m_insert.add(QStringLiteral("AutorizaMatr"),
                         {company("02"), user("RESTRITO"), padCode(QString::fromLatin1(f), kFunctionWidth)});
    }

    // Writes the global and per-user parameters, traces left by another module, and menu entries
    // of other modules.
    void parameters()
    {
        // The module key of PARAMAMBMR is this product's code padded to fifteen characters, which
        // ties RESTRITO's "N" adjustment to this module only.
        const QString productModule = padCode(productCode(), 15);
        m_insert.add(QStringLiteral("PARAMIMP"), {QStringLiteral("/srv/kora/anexos")});
        m_insert.add(QStringLiteral("PARAMIMPEMAIL"), {QStringLiteral("/srv/kora/email"), QStringLiteral("/srv/kora/anexos")});
        m_insert.add(QStringLiteral("PARAMIMPINT"),
                     {company("01"), user("DEMO"), documentCode("EXPGRID"), padCode(QStringLiteral("/home/demo/exportacoes"), 150)});
        m_insert.add(QStringLiteral("PARAMAMB"), {user("RESTRITO"), QStringLiteral("N")});
        m_insert.add(QStringLiteral("PARAMAMBMR"), {user("RESTRITO"), productModule, QStringLiteral("N")});
        // Traces of another module of the suite, which this module must leave alone.
        const QString payablesModule = padCode(QStringLiteral("KORACPG"), 15);
        // The other module's code is cut to ten characters to fit the DocNumero key, and each
        // company gets one such row.
        for (const QString &c : m_companies)
            m_insert.add(QStringLiteral("DocNumero"), {c, payablesModule.left(10), padCode(QStringLiteral("7.2 Rev. 1"), 10)});
        // The connection row belongs to GERENTE and is dated today at 08:12.
        m_insert.add(QStringLiteral("InfoConex"),
                     {user("GERENTE"), payablesModule, padCode(QStringLiteral("192.168.10.23"), 15), dateTimeText(demoToday(), 8, 12)});
        // Menu entries of the payables and receivables modules, written with function code,
        // caption, name and module each padded to its width.
        struct Menu {
            const char *function, *caption, *name, *module;
        };
        const Menu menus[] = {
            {"A1", "9.1- &Cadastros", "mnuCadCpg", "Contas a Pagar"},
            {"A11", "9.1.1- Fornecedores", "mnuCadCpgFor", "Contas a Pagar"},
            {"A12", "9.1.2- Tipos de Documento", "mnuCadCpgDoc", "Contas a Pagar"},
            {"A2", "9.2- &Movimento", "mnuMovCpg", "Contas a Pagar"},
            {"A21", "9.2.1- Baixa de Títulos", "mnuMovCpgBai", "Contas a Pagar"},
            {"B1", "11.1- &Cadastros", "mnuCadCrb", "Contas a Receber"},
            {"B11", "11.1.1- Clientes", "mnuCadCrbCli", "Contas a Receber"},
            {"B21", "11.2.1- Recebimento de Títulos", "mnuMovCrbRec", "Contas a Receber"},
        };
        // Function codes use the same width as the grants in AutorizaMatr, so both are padded
        // alike.
        for (const Menu &m : menus)
            m_insert.add(QStringLiteral("KORAMENUSEL"),
                         {padCode(QString::fromLatin1(m.function), kFunctionWidth), padCode(QString::fromUtf8(m.caption), 80),
                          padCode(QString::fromLatin1(m.name), 80), padCode(QString::fromUtf8(m.module), 80)});
    }

    // Must run before any document is built: document looks parties up by short name in m_parties.
    void counterparties()
    {
        struct Def {
            const char *type, *code, *name, *shortName;
        };
        const Def defs[] = {
            {"F", "33444555000110", "Companhia Paulista de Energia S.A.", "CIA PAULISTA ENERGIA"},
            {"F", "44555666000120", "Telefonia Nacional S.A.", "TELEFONIA NACIONAL"},
            {"F", "55666777000130", "Imobiliária Horizonte Ltda", "IMOB HORIZONTE"},
            {"F", "66777888000140", "Papelaria Central Ltda", "PAPELARIA CENTRAL"},
            {"F", "77888999000150", "Transportadora Rápido Sul Ltda", "RAPIDO SUL"},
            {"F", "88999000000160", "Manutenção Predial Silva ME", "MANUT SILVA"},
            {"F", "99000111000170", "Softwares Integrados Ltda", "SOFT INTEGRADOS"},
            {"F", "10111222000180", "Construtora Pedra Forte S.A.", "PEDRA FORTE"},
            {"F", "00000000000191", "Folha de Pagamento - Colaboradores", "FOLHA PAGAMENTO"},
            {"F", "EX0000000000US", "Global Software Inc.", "GLOBAL SOFTWARE"},
            {"C", "12131415000110", "Supermercado Bom Preço Ltda", "BOM PRECO"},
            {"C", "13141516000120", "Mercearia Dois Irmãos Ltda", "DOIS IRMAOS"},
            {"C", "14151617000130", "Rede de Farmácias Vida Ltda", "FARMACIAS VIDA"},
            {"C", "15161718000140", "Hotel Vista Mar Ltda", "HOTEL VISTA MAR"},
            {"C", "16171819000150", "Atacadão do Interior S.A.", "ATACADAO INTERIOR"},
            {"C", "EX0000000000CL", "Importadora Andes Ltda", "ANDES IMPORT"},
        };
        // Codes are padded to the counterparty width; the two foreign ones use fixed placeholder
        // codes of the same length.
        for (const Def &d : defs) {
            const Counterparty party{QString::fromLatin1(d.type), padCode(QString::fromLatin1(d.code), kCounterpartyWidth)};
            // Keyed by the unpadded short name, which is exactly what payable, receivable and
            // bankMovements pass in.
            m_parties[QString::fromLatin1(d.shortName)] = party;
            m_insert.add(QStringLiteral("SUPAEMPR"), {party.type, party.code, QString::fromUtf8(d.name), QString::fromLatin1(d.shortName)});
        }
        // The group's own companies, to which the applications belong.
        for (const QString &c : m_companies)
            m_insert.add(QStringLiteral("SUPAEMPR"),
                         {QStringLiteral("E"), padCode(m_companyCnpj[c], kCounterpartyWidth), QStringLiteral("Grupo Alfa - empresa ") + c,
                          QStringLiteral("GRUPO ALFA ") + c});
    }

    // Writes each application once, then its detail rows per company and unit with the five
    // permission flags, and the two applications with contract data.
    void applications()
    {
        struct Def {
            const char *code, *description, *shortName;
            const char *flags;     // CPG CRB CTB ORC ATV
            const char *closedOn;  // YYYYMMDD or empty
            const char *companies; // empty for every company
        };
        const Def defs[] = {
            {"ADM", "Administração Geral", "ADMINISTRACAO", "SNSSS", "", ""},
            {"COMERCIAL", "Comercial e Vendas", "COMERCIAL", "SSSSN", "", ""},
            {"PRODUCAO", "Produção e Operações", "PRODUCAO", "SNSSS", "", ""},
            {"LOGISTICA", "Logística e Distribuição", "LOGISTICA", "SSSSN", "", ""},
            {"TI", "Tecnologia da Informação", "TI", "SSSSS", "", ""},
            {"RH", "Recursos Humanos", "RH", "SNSSN", "", ""},
            {"FINANCEIRO", "Financeiro e Tesouraria", "FINANCEIRO", "SSSNN", "", ""},
            {"VAREJO", "Vendas no Varejo", "VAREJO", "SSSSN", "", ""},
            {"ATACADO", "Vendas no Atacado", "ATACADO", "SSSSN", "", ""},
            {"SERVICOS", "Prestação de Serviços", "SERVICOS", "SSSNN", "", ""},
            {"PROJ-ERP", "Projeto de Implantação do ERP", "PROJETO ERP", "SNSSS", "", "01"},
            {"PROJ-EXPANSAO", "Projeto de Expansão da Fábrica", "EXPANSAO FABRICA", "SNNSS", "20260630", "02"},
            {"FEIRA-2025", "Feira Nacional de Alimentos 2025", "FEIRA 2025", "SNSNN", "20251215", "01"},
            {"EXPORTACAO", "Exportações para a América do Sul", "EXPORTACAO", "NSSNN", "", "01"},
        };
        // Every application is owned by the first company, using its CNPJ as an "E" counterparty
        // code.
        const Counterparty owner{QStringLiteral("E"), padCode(m_companyCnpj[m_companies.first()], kCounterpartyWidth)};
        // A running number over the definitions, used in the cost-centre code; it counts every
        // definition, including those restricted to one company.
        int centre = 0;
        for (const Def &d : defs) {
            ++centre;
            const QString code = application(d.code);
            const QString closedOn = QString::fromLatin1(d.closedOn);
            const bool closed = !closedOn.isEmpty();
            // A closed application takes its closing date as last update, DEMO as the user who
            // closed it, status "E" and "S" as closed; an open one keeps 20260110, blank user, "A"
            // and "N".
            m_insert.add(QStringLiteral("GRLAAPLC"),
                         {code, padCode(QString::fromUtf8(d.description), 80), QString::fromLatin1(d.shortName), QStringLiteral("20240115"),
                          QStringLiteral("20240201"), closed ? closedOn : QStringLiteral("20260110"), padCode(closedOn, 8),
                          closed ? user("DEMO") : blanks(kUserWidth), closed ? QStringLiteral("E") : QStringLiteral("A"),
                          closed ? QStringLiteral("S") : QStringLiteral("N"), owner.type, owner.code});
            const QString flags = QString::fromLatin1(d.flags);
            const QString only = QString::fromLatin1(d.companies);
            // An empty companies field means every company; otherwise only the single company with
            // that code gets detail rows.
            for (const QString &c : m_companies) {
                // The field is compared as one padded company code, so it can name one company
                // only.
                if (!only.isEmpty() && company(d.companies) != c)
                    continue;
                // The centre code joins the unit without its padding and the three-digit running
                // number; the third definition, PRODUCAO, gets "1.0001.003" in the main unit.
                for (const QString &unit : {kUnitMain, kUnitBranch})
                    m_insert.add(QStringLiteral("GRLAAPDT"),
                                 {c, code, unit, QStringLiteral("1.%1.%2").arg(unit.trimmed()).arg(centre, 3, 10, QLatin1Char('0')),
                                  flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1), flags.mid(4, 1)});
            }
        }
        // Only these two applications get contract information rows, each in the one company it
        // belongs to.
        m_insert.add(QStringLiteral("INFOCONTR"), {company("01"), application("PROJ-ERP")});
        m_insert.add(QStringLiteral("INFOCONTR"), {company("02"), application("PROJ-EXPANSAO")});
    }

    // Writes four classes, the categories with an account each, that account in every company's
    // plan, and a few per-company category lists.
    void categories()
    {
        const char *classes[][2] = {{"01", "Despesas Operacionais"},
                                    {"02", "Despesas Financeiras"},
                                    {"03", "Receitas Operacionais"},
                                    {"04", "Receitas Financeiras"}};
        for (const auto &c : classes)
            m_insert.add(QStringLiteral("ClasseCategoria"), {QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
        struct Def {
            const char *code, *name, *description, *group, *inactive, *advance, *transfer, *account, *classe;
        };
        const Def defs[] = {
            {"10", "Salários e Encargos", "Salários, férias, 13º e encargos sociais", "D", "0", "S", "N", "3110100001", "01"},
            {"11", "Aluguéis e Condomínios", "Aluguel de imóveis e taxas de condomínio", "D", "0", "N", "N", "3110200001", "01"},
            {"12", "Energia Elétrica", "Consumo de energia elétrica", "D", "0", "N", "N", "3110200002", "01"},
            {"13", "Telecomunicações", "Telefonia fixa, móvel e internet", "D", "0", "N", "N", "3110200003", "01"},
            {"14", "Material de Escritório", "Material de escritório e expediente", "D", "0", "S", "N", "3110200004", "01"},
            {"15", "Fretes e Carretos", "Fretes sobre compras e vendas", "D", "0", "S", "N", "3110300001", "01"},
            {"16", "Tarifas Bancárias", "Tarifas e despesas bancárias", "D", "0", "N", "S", "3120100001", "02"},
            {"17", "CPMF e IOF", "Tributos sobre movimentação financeira", "D", "0", "N", "S", "3120100002", "02"},
            {"18", "Manutenção e Reparos", "Manutenção predial e de equipamentos", "D", "0", "S", "N", "3110200005", "01"},
            {"19", "Brindes e Eventos", "Brindes, feiras e eventos promocionais", "D", "1", "N", "N", "3110300002", "01"},
            {"20", "Juros Pagos", "Juros e multas pagos", "D", "0", "N", "N", "3120100003", "02"},
            {"21", "Softwares e Licenças", "Licenças de uso de software", "D", "0", "N", "N", "3110200006", "01"},
            {"50", "Venda de Mercadorias", "Receita bruta de venda de mercadorias", "R", "0", "S", "N", "4110100001", "03"},
            {"51", "Prestação de Serviços", "Receita bruta de prestação de serviços", "R", "0", "S", "N", "4110100002", "03"},
            {"52", "Rendimentos Financeiros", "Rendimentos de aplicações financeiras", "R", "0", "N", "S", "4120100001", "04"},
            {"53", "Aluguéis Recebidos", "Aluguéis de imóveis recebidos", "R", "0", "N", "N", "4110100003", "03"},
            {"54", "Exportações", "Receita de vendas ao exterior", "R", "0", "S", "N", "4110100004", "03"},
            {"59", "Receitas Diversas", "Outras receitas operacionais", "R", "1", "N", "N", "4110100009", "03"},
        };
        for (const Def &d : defs) {
            const QString code = category(d.code);
            const QString account = QString::fromLatin1(d.account);
            // The alternative code joins group and code, so category 10 of group "D" gets "D10".
            m_insert.add(QStringLiteral("Categoria"),
                         {code, padCode(QString::fromLatin1(d.group) + QString::fromLatin1(d.code), 10), QString::fromUtf8(d.name),
                          QString::fromUtf8(d.description), QString::fromLatin1(d.group), QString::fromLatin1(d.inactive),
                          QString::fromLatin1(d.advance), QString::fromLatin1(d.transfer), account, QString::fromLatin1(d.classe)});
            // The account is added to plan "001" of every company, the plan set as current in
            // companies.
            for (const QString &c : m_companies)
                m_insert.add(QStringLiteral("PlanoDetalhe"), {c, QStringLiteral("001"), account, QString::fromUtf8(d.name)});
        }
        // These lists name category codes from the definitions above; a code not defined there
        // would point at no category.
        for (const char *c : {"10", "11", "12", "50"})
            m_insert.add(QStringLiteral("CCategoriaAplicacao"), {company("01"), category(c)});
        for (const char *c : {"10", "11"})
            m_insert.add(QStringLiteral("CatEmpOrcamento"), {company("01"), category(c)});
        m_insert.add(QStringLiteral("CategoriaOrcamento"), {company("02"), category("12")});
        m_insert.add(QStringLiteral("CodNFSE"), {QStringLiteral("0107"), category("51")});
    }

    // Writes the expense and revenue rule lines, one log entry per line, two earlier changes of
    // the energy set, and the categories to disregard per unit.
    void rules()
    {
        struct Line {
            const char *destination;
            int hundredths;
        };
        struct Set {
            const char *table, *type, *company, *origin, *category;
            QList<Line> lines;
        };
        const Set sets[] = {
            {"RATEIODESPESA", "D", "01", "ADM", "12", {{"PRODUCAO", 5000}, {"LOGISTICA", 3000}, {"COMERCIAL", 2000}}},
            {"RATEIODESPESA", "D", "01", "ADM", "11", {{"COMERCIAL", 4000}, {"PRODUCAO", 3500}}},
            {"RATEIODESPESA", "D", "01", "TI", "13", {{"ADM", 2500}, {"COMERCIAL", 2500}, {"PRODUCAO", 2500}, {"LOGISTICA", 2500}}},
            {"RATEIODESPESA", "D", "01", "RH", "10", {{"ADM", 3333}, {"PRODUCAO", 3333}, {"COMERCIAL", 3334}}},
            {"RATEIODESPESA", "D", "01", "ADM", "14", {{"COMERCIAL", 5000}, {"ADM", 5000}}},
            {"RATEIODESPESA", "D", "01", "FINANCEIRO", "16", {{"ADM", 6000}, {"COMERCIAL", 4000}}},
            {"RATEIODESPESA", "D", "01", "FINANCEIRO", "17", {{"ADM", 10000}}},
            {"RATEIORECEITA", "R", "01", "VAREJO", "50", {{"COMERCIAL", 7000}, {"LOGISTICA", 3000}}},
            {"RATEIORECEITA", "R", "01", "SERVICOS", "51", {{"TI", 5000}}},
            {"RATEIORECEITA", "R", "01", "FINANCEIRO", "52", {{"ADM", 10000}}},
            {"RATEIODESPESA", "D", "02", "ADM", "11", {{"ADM", 4000}, {"PRODUCAO", 6000}}},
            {"RATEIODESPESA", "D", "02", "ADM", "12", {{"PRODUCAO", 10000}}},
            {"RATEIODESPESA", "D", "02", "LOGISTICA", "15", {{"COMERCIAL", 1250}, {"PRODUCAO", 8750}}},
            {"RATEIORECEITA", "R", "02", "ATACADO", "50", {{"COMERCIAL", 10000}}},
            {"RATEIODESPESA", "D", "03", "LOGISTICA", "15", {{"LOGISTICA", 8000}, {"COMERCIAL", 1500}}},
        };
        // Every rule line is dated 20/04/2026 and credited to DEMO.
        const QDate created(2026, 4, 20);
        // Counts the logged lines across all sets; there are twenty-nine, so the inclusions fall
        // from 09:00:01 to 09:00:29.
        int second = 0;
        for (const Set &s : sets) {
            const QString table = QString::fromLatin1(s.table);
            for (const Line &l : s.lines) {
                // The key of a rule line, reused as the first four columns of its log entry.
                const QVariantList key = {company(s.company), application(s.origin), category(s.category), application(l.destination)};
                // The percentage column gets money of the hundredths, so 3333 is written as
                // "33.33" and 10000 as "100.00".
                m_insert.add(table, key + QVariantList{money(l.hundredths), dateText(created), user("DEMO")});
                // Each change logged one by one lands in its own second.
                ++second;
                // The log shows the same share with a comma, so 3333 becomes "33,33" and 500
                // becomes "5,00"; the second count is split into minute and second of nine
                // o'clock.
                log(key, s.type, dateTimeText(created, 9, second / 60, second % 60), "INCLUSÃO", QString(), logPercent(l.hundredths));
            }
        }
        // Earlier changes of the energy set of company 01: a share changed, a destination removed.
        const QVariantList changed = {company("01"), application("ADM"), category("12"), application("COMERCIAL")};
        // The COMERCIAL share of the energy set changes from 25,00 to 20,00 two days after
        // creation, the value it has in the rule line above.
        log(changed, "D", dateTimeText(QDate(2026, 4, 22), 14, 5, 10), "ALTERACAO", logPercent(2500), logPercent(2000));
        const QVariantList removed = {company("01"), application("ADM"), category("12"), application("TI")};
        // The removed TI destination is logged as included at 09:00:00, before every other
        // inclusion, and excluded thirty seconds after the share change; it has no rule line of
        // its own.
        log(removed, "D", dateTimeText(QDate(2026, 4, 20), 9, 0, 0), "INCLUSÃO", QString(), logPercent(500));
        log(removed, "D", dateTimeText(QDate(2026, 4, 22), 14, 5, 40), "EXCLUSÃO", logPercent(500), QString());

        // The rows disregard the category per company and unit; the same category can be
        // disregarded in one unit and kept in another.
        const QDate disregarded(2026, 4, 25);
        m_insert.add(QStringLiteral("CATEGORIAGTR"), {company("01"), kUnitMain, category("14"), dateText(disregarded), user("DEMO")});
        m_insert.add(QStringLiteral("CATEGORIAGTR"), {company("01"), kUnitMain, category("19"), dateText(disregarded), user("DEMO")});
        m_insert.add(QStringLiteral("CATEGORIAGTR"), {company("01"), kUnitBranch, category("15"), dateText(disregarded), user("DEMO")});
        m_insert.add(QStringLiteral("CATEGORIAGTR"), {company("02"), kUnitMain, category("15"), dateText(disregarded), user("DEMO")});
    }

    // Appends the type, time, the fixed sequence "01", operation, old and new values and DEMO to a
    // rule key; an empty before or after value is padded to the width like any other.
    void log(const QVariantList &key, const char *type, const QString &when, const char *operation, const QString &before,
             const QString &after)
    {
        // Operation, old and new values are padded to thirty characters.
        m_insert.add(QStringLiteral("LOGRATEIOGTR"),
                     key
                         + QVariantList{QString::fromLatin1(type), when, QStringLiteral("01"), padCode(QString::fromUtf8(operation), 30),
                                        padCode(before, 30), padCode(after, 30), user("DEMO")});
    }

    // Writes the two currencies and a daily quotation of each from 01/04/2026 to today.
    void currencies()
    {
        m_insert.add(QStringLiteral("GRLAMOED"), {kReal, QStringLiteral("Real")});
        m_insert.add(QStringLiteral("GRLAMOED"), {kDollar, QStringLiteral("Dólar dos Estados Unidos")});
        // Daily quotations in ten-thousandths; the dollar walks around 5.40.
        qint64 dollar = 53210;
        // The quotations start a month before the first movement day, so every date in the
        // movements has a quotation.
        for (QDate d(2026, 4, 1); d <= demoToday(); d = d.addDays(1)) {
            const QString day = d.toString(QStringLiteral("yyyyMMdd"));
            // Each day the dollar moves by a random step and is held between 5.0000 and 5.8000.
            dollar = qBound(qint64(50000), dollar + m_random.between(-300, 300), qint64(58000));
            m_insert.add(QStringLiteral("GRLACOTA"), {kReal, day, QStringLiteral("1.0000")});
            // The quotation is passed in ten-thousandths and written with four decimals, so 53210
            // becomes "5.3210"; the real is always "1.0000".
            m_insert.add(QStringLiteral("GRLACOTA"), {kDollar, day, Money::fromUnits(dollar).toString(4)});
            // A revised quotation on the same day: the higher one counts.
            if (d == QDate(2026, 9, 15))
                m_insert.add(QStringLiteral("GRLACOTA"), {kDollar, day, Money::fromUnits(dollar + 150).toString(4)});
        }
    }

    // Bank, agency and account codes, padded to their widths, that identify an account in CONTA
    // and MOVIMENTOBANCO.
    struct Account {
        QString bank;
        QString agency;
        QString code;
    };

    // Writes two banks in real and the four accounts to every company, then the dollar bank and
    // account of company 01 only.
    void banks()
    {
        // Every mix of the two account attributes.
        const struct {
            Account account;
            const char *inactive, *internal;
        } accounts[] = {
            {externalActive(), "0", "0"}, {externalInactive(), "1", "0"}, {internalActive(), "0", "1"}, {internalInactive(), "1", "1"}};
        // The same accounts are written for every company, so movements of each company can reuse
        // the account helpers below.
        for (const QString &c : m_companies) {
            m_insert.add(QStringLiteral("Banco"), {c, QStringLiteral("001"), QStringLiteral("Banco do Brasil S.A."), kReal});
            m_insert.add(QStringLiteral("Banco"), {c, QStringLiteral("341"), QStringLiteral("Itaú Unibanco S.A."), kReal});
            for (const auto &a : accounts)
                m_insert.add(QStringLiteral("CONTA"),
                             {c, a.account.bank, a.account.agency, a.account.code, QString::fromLatin1(a.inactive),
                              QString::fromLatin1(a.internal)});
        }
        // Company 01 keeps a dollar account for its exports.
        const Account dollar = dollarAccount();
        // Only company 01 gets bank 755; the dollar credits in bankMovements are written for the
        // first company alone, which is this one.
        m_insert.add(QStringLiteral("Banco"), {company("01"), dollar.bank, QStringLiteral("Bank of America Merrill Lynch"), kDollar});
        m_insert.add(QStringLiteral("CONTA"),
                     {company("01"), dollar.bank, dollar.agency, dollar.code, QStringLiteral("0"), QStringLiteral("0")});
    }

    // The four account helpers return fixed values, so the accounts written in banks and those
    // used by the movements always agree.
    Account externalActive() const
    {
        return {QStringLiteral("001"), padCode(QStringLiteral("1234-5"), kAgencyWidth), padCode(QStringLiteral("12345-6"), kAccountWidth)};
    }
    Account externalInactive() const
    {
        return {QStringLiteral("001"), padCode(QStringLiteral("1234-5"), kAgencyWidth), padCode(QStringLiteral("77777-0"), kAccountWidth)};
    }
    Account internalActive() const
    {
        return {QStringLiteral("341"), padCode(QStringLiteral("0501"), kAgencyWidth), padCode(QStringLiteral("98765-4"), kAccountWidth)};
    }
    Account internalInactive() const
    {
        return {QStringLiteral("341"), padCode(QStringLiteral("0501"), kAgencyWidth), padCode(QStringLiteral("CAIXA"), kAccountWidth)};
    }
    Account dollarAccount() const
    {
        return {QStringLiteral("755"), padCode(QStringLiteral("0001"), kAgencyWidth), padCode(QStringLiteral("10001-7"), kAccountWidth)};
    }

    // Instalments of a total, due every 30 days from the first due date; each is paid a few
    // days before or after its due date (with a discount or a surcharge), or is still open
    // when that day falls after the last month of the data set.
    QList<Instalment> instalments(qint64 total, int count, const QDate &firstDue)
    {
        // Expects a count of at least one; the division below has no guard for zero.
        QList<Instalment> out;
        // The per-instalment share rounds down; the first instalment takes the remainder.
        const qint64 each = total / count;
        for (int i = 0; i < count; ++i) {
            Instalment p;
            // For example 100001 cents in three gives 33335 for the first and 33333 for each
            // other, adding back to the total.
            p.cents = i == 0 ? total - each * (count - 1) : each;
            p.due = firstDue.addDays(30 * i);
            // Drawn once per instalment, even when the result is later left open, so the sequence
            // of draws does not depend on the date.
            const int offset = m_random.between(-5, 6);
            const QDate paid = p.due.addDays(offset);
            // A payment that would fall after today is not recorded, so that instalment stays open
            // without discount or surcharge.
            if (paid <= lastMovementDay()) {
                p.paid = paid;
                // Three or more days early gives a 2 % discount; any delay gives 2 % plus 0.33 %
                // per day, for example three days late on 100000 cents is 100000 × 299 / 10000 =
                // 2990.
                if (offset <= -3)
                    p.discount = p.cents * 2 / 100;
                else if (offset > 0)
                    p.surcharge = p.cents * (200 + 33 * offset) / 10000;
            }
            out << p;
        }
        return out;
    }

    // Counters are kept per company in the map passed in, so payables, receivables and movements
    // each number on their own; the first document of a company gets "000001" padded to ten
    // characters.
    QString nextNumber(QHash<QString, int> &counters, const QString &companyCode)
    {
        // The counter is raised before it is used, so numbering starts at one.
        return padCode(QString::number(++counters[companyCode]).rightJustified(6, QLatin1Char('0')), kNumberWidth);
    }

    // A document is open ("A ") while any instalment has no payment date; otherwise it takes the
    // settled status given.
    static QString statusOf(const Document &d, const QString &settled)
    {
        for (const Instalment &p : d.instalments)
            if (!p.paid)
                return QStringLiteral("A ");
        return settled;
    }

    // For each month and each batch of the scale, writes the recurring bills of both units, plus
    // the bills only the main unit has, the special case and the project bills.
    void payables(const QString &c)
    {
        // Only the first company, 01, gets the ERP project bills.
        const bool first = c == m_companies.first();
        // The month values are the first days of May through November.
        for (QDate month = firstMovementDay(); month <= lastMovementDay(); month = month.addMonths(1)) {
            const QString period = QString::fromUtf8(monthName(month.month())) + QStringLiteral("/%1").arg(month.year());
            // The scale repeats the whole month, so scale n gives n times the documents, each with
            // its own number and draws.
            for (int batch = 0; batch < m_scale; ++batch) {
                // The main unit is handled first, then the branch.
                for (const QString &unit : {kUnitMain, kUnitBranch}) {
                    const bool main = unit == kUnitMain;
                    // A base day in the first days of the month, from which the due dates below
                    // are counted.
                    const QDate day = month.addDays(m_random.between(0, 4));
                    payable(c, unit, month, "IMOB HORIZONTE", "FAT", "U", QStringLiteral("Aluguel do imóvel - ") + period,
                            {{application("ADM"), category("11"), 10000}}, instalments(main ? 1850000 : 980000, 1, day.addDays(9)));
                    payable(c, unit, month, "CIA PAULISTA ENERGIA", "NF", "1", QStringLiteral("Energia elétrica - ") + period,
                            {{application("ADM"), category("12"), 6000}, {application("PRODUCAO"), category("12"), 4000}},
                            instalments(m_random.cents(320000, 780000), 1, day.addDays(14)));
                    payable(c, unit, month, "TELEFONIA NACIONAL", "NF", "1", QStringLiteral("Telefonia e internet - ") + period,
                            {{application("TI"), category("13"), 10000}}, instalments(m_random.cents(89000, 240000), 1, day.addDays(19)));
                    // The freight draw is kept apart so it happens before the draw of its
                    // instalment count.
                    const qint64 freight = m_random.cents(150000, 900000);
                    payable(c, unit, month, "RAPIDO SUL", "NF", "1", QStringLiteral("Fretes sobre vendas - ") + period,
                            {{application("LOGISTICA"), category("15"), 10000}},
                            instalments(freight, m_random.between(1, 3), day.addDays(10)));
                    // The payroll falls due on the last day of the month, month.daysInMonth() − 1
                    // days after the first.
                    payable(c, unit, month, "FOLHA PAGAMENTO", "FOLHA", "U", QStringLiteral("Folha de pagamento - ") + period,
                            {{application("RH"), category("10"), 10000}},
                            instalments(main ? 8650000 : 3120000, 1, month.addDays(month.daysInMonth() - 1)));
                    // The branch stops after payroll; the remaining bills are written for the main
                    // unit only.
                    if (!main)
                        continue;
                    payable(c, unit, month, "PAPELARIA CENTRAL", "NF", "1", QStringLiteral("Material de escritório - ") + period,
                            {{application("ADM"), category("14"), 7000}, {application("COMERCIAL"), category("14"), 3000}},
                            instalments(m_random.cents(40000, 160000), 2, day.addDays(20)));
                    payable(c, unit, month, "MANUT SILVA", "REC", "U", QStringLiteral("Manutenção predial - ") + period,
                            {{application("PRODUCAO"), category("18"), 8000}, {application("PRODUCAO"), category("14"), 2000}},
                            instalments(m_random.cents(120000, 450000), 1, day.addDays(12)));
                    // One special case per batch and month, always on the main unit.
                    specialPayable(c, month, period);
                    // Company 02 gets the factory works only in months up to June, that is May and
                    // June; company 03 gets neither project.
                    if (first)
                        projectPayables(c, month, period);
                    else if (c == company("02") && month.month() <= 6)
                        payable(c, unit, month, "PEDRA FORTE", "NF", "1", QStringLiteral("Obra de expansão da fábrica - ") + period,
                                {{application("PROJ-EXPANSAO"), category("18"), 10000}},
                                instalments(m_random.cents(4500000, 9000000), 2, day.addDays(15)));
                }
            }
        }
    }

    // One of the cases the calculation leaves out, in turn: a cancelled instalment, a zero
    // instalment, a document with status "T ".
    void specialPayable(const QString &c, const QDate &month, const QString &period)
    {
        // Two instalments due five to fifteen days into the month, before the month decides which
        // case applies.
        const QDate due = month.addDays(m_random.between(5, 15));
        QList<Instalment> parts = instalments(m_random.cents(200000, 500000), 2, due);
        QString status = QStringLiteral("Q ");
        // The case follows the month: 0 in June and September, 1 in July and October, 2 in May,
        // August and November.
        switch (month.month() % 3) {
        // The second instalment is settled by cancellation, dated like the first payment or, if
        // the first is open, its own due date, with no discount or surcharge.
        case 0:
            parts[1].settledBy = documentCode("PAGPARCAN");
            parts[1].paid = parts[0].paid.value_or(due);
            parts[1].discount = parts[1].surcharge = 0;
            break;
        // The first instalment takes the whole amount and the second becomes zero; the first keeps
        // the discount or surcharge computed on its original amount.
        case 1:
            parts[0].cents += parts[1].cents;
            parts[1].cents = 0;
            parts[1].discount = parts[1].surcharge = 0;
            break;
        default: status = QStringLiteral("T "); break;
        }
        payable(c, kUnitMain, month, "RAPIDO SUL", "NF", "1", QStringLiteral("Fretes de transferência - ") + period,
                {{application("LOGISTICA"), category("15"), 10000}}, parts, status);
    }

    // Project bills for the first company: the ERP consultancy every month from July, and one
    // dollar invoice in August.
    void projectPayables(const QString &c, const QDate &month, const QString &period)
    {
        // The check uses only the month number, which is enough because every month of the data
        // set is in 2026.
        if (month.month() >= 7)
            payable(c, kUnitMain, month, "SOFT INTEGRADOS", "NF", "1", QStringLiteral("Consultoria de implantação do ERP - ") + period,
                    {{application("PROJ-ERP"), category("21"), 10000}},
                    instalments(m_random.cents(1500000, 2500000), 1, month.addDays(20)));
        // A single instalment of 2400000 cents in dollars, split 70 / 30 between the project and
        // TI.
        if (month.month() == 8)
            payable(c, kUnitMain, month, "GLOBAL SOFTWARE", "INV", "U", QStringLiteral("Licenças anuais de software (US$)"),
                    {{application("PROJ-ERP"), category("21"), 7000}, {application("TI"), category("21"), 3000}},
                    instalments(2400000, 1, month.addDays(25)), QStringLiteral("Q "), kDollar);
    }

    // Builds and writes one payable, taking the next payable number of the company and an emission
    // of five to nine days before the first due date.
    void payable(const QString &c, const QString &unit, const QDate &month, const char *party, const char *code, const char *serie,
                 const QString &history, const QList<Split> &splits, const QList<Instalment> &parts,
                 const QString &settledStatus = QStringLiteral("Q "), const QString &currency = kReal)
    {
        // The number is taken before the days-before-due draw; the argument list fixes that order.
        writePayable(document(c, unit, month, QString::fromLatin1(party), code, serie, history, splits, parts, settledStatus, currency,
                              nextNumber(m_payableNumbers, c), m_random.between(5, 9)));
    }

    // A document issued some days before its first due date, within its month; its status
    // is the given one, except that a settled document with an open instalment is open.
    Document document(const QString &c, const QString &unit, const QDate &month, const QString &party, const char *code, const char *serie,
                      const QString &history, const QList<Split> &splits, const QList<Instalment> &parts, const QString &settledStatus,
                      const QString &currency, const QString &number, int daysBeforeDue)
    {
        // The party must be a short name registered in counterparties; in a release build an
        // unknown name gives an empty counterparty.
        Q_ASSERT(m_parties.contains(party));
        Document d;
        d.company = c;
        d.unit = unit;
        d.party = m_parties.value(party);
        d.code = documentCode(code);
        d.serie = padCode(QString::fromLatin1(serie), kSerieWidth);
        d.number = number;
        d.currency = currency;
        d.history = history;
        // Never earlier than the first day of the month: with a first due date of 10/05 and nine
        // days this gives 01/05, with seven days 03/05.
        d.emission = qMax(month, parts.first().due.addDays(-daysBeforeDue));
        d.instalments = parts;
        d.splits = splits;
        // Only the "Q " status is checked against the instalments; any other given status, such as
        // "T " or "C ", is kept even while instalments are open.
        d.status = settledStatus == QLatin1String("Q ") ? statusOf(d, settledStatus) : settledStatus;
        return d;
    }

    // Writes the document, each instalment, each instalment's splits and, once per company,
    // attachments and observations.
    void writePayable(const Document &d)
    {
        // The seven-column key that starts every payable row, with the party between unit and
        // document code.
        const QVariantList key = {d.company, d.unit, d.party.type, d.party.code, d.code, d.serie, d.number};
        m_insert.add(QStringLiteral("DOCUMENTOP"), key + QVariantList{d.status, d.currency, blanks(10), blanks(10), d.history});
        for (int i = 0; i < d.instalments.size(); ++i) {
            const Instalment &p = d.instalments.at(i);
            // Instalment numbers are one-based and zero-padded to three characters, "001" for the
            // first.
            const QString parcela = QString::number(i + 1).rightJustified(kInstalmentWidth, QLatin1Char('0'));
            // An explicit settling document wins; otherwise a paid instalment gets "PAGTO" and an
            // open one blanks.
            const QString settledBy = p.settledBy.isEmpty() ? (p.paid ? documentCode("PAGTO") : blanks(kDocumentCodeWidth)) : p.settledBy;
            m_insert.add(QStringLiteral("PARCELAP"), key + QVariantList{parcela, settledBy, money(p.cents)});
            // The split rows carry emission, due and payment dates together with their part of the
            // value, discount and surcharge.
            forEachSplit(d.splits, p, [&](const Split &s, qint64 value, qint64 discount, qint64 surcharge) {
                m_insert.add(QStringLiteral("APLICACAOP"),
                             key
                                 + QVariantList{parcela, s.application, s.category, dateText(d.emission), dateText(p.due),
                                                optionalDate(p.paid), money(value), money(discount), money(surcharge)});
            });
        }
        // Attachments and observations on the first energy bill of each company.
        if (d.code == documentCode("NF") && d.history.startsWith(QStringLiteral("Energia")) && !m_attached.contains(d.company)) {
            // The company is remembered so that only its first energy bill, the main unit's in May
            // of the first batch, gets the two attachments and two observation lines.
            m_attached.insert(d.company);
            m_insert.add(QStringLiteral("DOCANEXOP"),
                         key + QVariantList{1, QStringLiteral("/srv/kora/anexos/%1/energia-nf%2.pdf").arg(d.company, d.number.trimmed())});
            m_insert.add(
                QStringLiteral("DOCANEXOP"),
                key + QVariantList{2, QStringLiteral("/srv/kora/anexos/%1/energia-boleto%2.pdf").arg(d.company, d.number.trimmed())});
            m_insert.add(QStringLiteral("OBSERVACAOP"),
                         key + QVariantList{QStringLiteral("001"), 1, QStringLiteral("Conta com bandeira tarifária vermelha.")});
            m_insert.add(QStringLiteral("OBSERVACAOP"),
                         key + QVariantList{QStringLiteral("001"), 2, QStringLiteral("Rateio conforme medição por unidade.")});
        }
    }

    // Splits an instalment by the shares of its splits; the last split takes what is left,
    // so the splits always add up to the instalment.
    template <typename Write> void forEachSplit(const QList<Split> &splits, const Instalment &p, Write write)
    {
        // What remains to share; each split subtracts what it took, so the last one gets exactly
        // the rest.
        qint64 value = p.cents, discount = p.discount, surcharge = p.surcharge;
        for (int i = 0; i < splits.size(); ++i) {
            const Split &s = splits.at(i);
            const bool last = i == splits.size() - 1;
            // Shares round down, for example 100001 cents split 6000 / 4000 gives 60000 and then
            // 40001 to the last; discount and surcharge are shared the same way.
            const qint64 v = last ? value : share(p.cents, s.hundredths);
            const qint64 dsc = last ? discount : share(p.discount, s.hundredths);
            const qint64 sur = last ? surcharge : share(p.surcharge, s.hundredths);
            write(s, v, dsc, sur);
            value -= v;
            discount -= dsc;
            surcharge -= sur;
        }
    }

    // For each month and batch, writes retail sales, the hotel services and, on the main unit, the
    // wholesale sale, the special case and the first company's exports.
    void receivables(const QString &c)
    {
        // The retail customers drawn at random for the goods sales.
        const QStringList retail = {QStringLiteral("BOM PRECO"), QStringLiteral("DOIS IRMAOS"), QStringLiteral("FARMACIAS VIDA")};
        for (QDate month = firstMovementDay(); month <= lastMovementDay(); month = month.addMonths(1)) {
            const QString period = QString::fromUtf8(monthName(month.month())) + QStringLiteral("/%1").arg(month.year());
            for (int batch = 0; batch < m_scale; ++batch) {
                for (const QString &unit : {kUnitMain, kUnitBranch}) {
                    const bool main = unit == kUnitMain;
                    const QDate day = month.addDays(m_random.between(0, 9));
                    // The main unit gets two retail sales and the branch one; the second falls due
                    // five days after the first.
                    for (int sale = 0; sale < (main ? 2 : 1); ++sale) {
                        // The draw spans every index of the list, so each retail customer can be
                        // chosen.
                        const QString customer = retail.at(m_random.between(0, int(retail.size()) - 1));
                        const qint64 amount = m_random.cents(250000, 1800000);
                        receivable(c, unit, month, customer, "NF", "1", QStringLiteral("Venda de mercadorias - ") + period,
                                   {{application("VAREJO"), category("50"), 10000}},
                                   instalments(amount, m_random.between(1, 3), day.addDays(15 + 5 * sale)), false);
                    }
                    // Only the hotel services are flagged as services, so only they get withheld
                    // taxes.
                    receivable(c, unit, month, QStringLiteral("HOTEL VISTA MAR"), "NFS", "U",
                               QStringLiteral("Serviços de logística - ") + period,
                               {{application("SERVICOS"), category("51"), 7000}, {application("LOGISTICA"), category("51"), 3000}},
                               instalments(m_random.cents(600000, 2200000), 1, day.addDays(20)), true);
                    if (!main)
                        continue;
                    receivable(c, unit, month, QStringLiteral("ATACADAO INTERIOR"), "DUP", "U",
                               QStringLiteral("Venda no atacado - ") + period, {{application("ATACADO"), category("50"), 10000}},
                               instalments(m_random.cents(2000000, 6000000), 2, day.addDays(10)), false);
                    specialReceivable(c, month, period);
                    // Dollar exports are written only for the first company, which is the one with
                    // the dollar bank account.
                    if (c == m_companies.first())
                        receivable(c, unit, month, QStringLiteral("ANDES IMPORT"), "INV", "U",
                                   QStringLiteral("Exportação de alimentos (US$) - ") + period,
                                   {{application("EXPORTACAO"), category("54"), 10000}},
                                   instalments(m_random.cents(800000, 1500000), 1, day.addDays(25)), false, QStringLiteral("Q "), kDollar);
                }
            }
        }
    }

    // One of the cases the calculation leaves out, in turn: a cancelled document, an
    // instalment settled by cancellation, a zero instalment.
    void specialReceivable(const QString &c, const QDate &month, const QString &period)
    {
        const QDate due = month.addDays(m_random.between(5, 15));
        QList<Instalment> parts = instalments(m_random.cents(300000, 900000), 2, due);
        QString status = QStringLiteral("Q ");
        // The case follows the month: June and September cancel the document, July and October
        // settle the second instalment by cancellation, May, August and November give a zero
        // instalment.
        switch (month.month() % 3) {
        case 0: status = QStringLiteral("C "); break;
        case 1:
            parts[1].settledBy = documentCode("RECPARCAN");
            parts[1].paid = parts[0].paid.value_or(due);
            parts[1].discount = parts[1].surcharge = 0;
            break;
        default:
            parts[0].cents += parts[1].cents;
            parts[1].cents = 0;
            parts[1].discount = parts[1].surcharge = 0;
            break;
        }
        receivable(c, kUnitMain, month, QStringLiteral("BOM PRECO"), "NF", "1", QStringLiteral("Venda com devolução - ") + period,
                   {{application("VAREJO"), category("50"), 10000}}, parts, false, status);
    }

    // The instalments are taken by value, so the withheld taxes are set on a copy before the
    // document is built.
    void receivable(const QString &c, const QString &unit, const QDate &month, const QString &party, const char *code, const char *serie,
                    const QString &history, const QList<Split> &splits, QList<Instalment> parts, bool services,
                    const QString &settledStatus = QStringLiteral("Q "), const QString &currency = kReal)
    {
        // Services have federal taxes and ISS withheld by the customer, sometimes INSS too.
        if (services)
            for (Instalment &p : parts) {
                // The rates are in hundredths of a per cent: IRRF 1.5 %, PIS 0.65 %, COFINS 3 %,
                // CSLL 1 % and ISS 5 %; on 1000000 cents that is 15000, 6500, 30000, 10000 and
                // 50000.
                p.irrf = p.cents * 150 / 10000;
                p.pis = p.cents * 65 / 10000;
                p.cofins = p.cents * 300 / 10000;
                p.csll = p.cents * 100 / 10000;
                p.iss = p.cents * 500 / 10000;
                // INSS at 11 % is withheld on about three in ten service instalments, and other
                // deductions on about two in ten.
                if (m_random.percent(30))
                    p.inss = p.cents * 1100 / 10000;
                if (m_random.percent(20))
                    p.otherDeductions = m_random.cents(1000, 15000);
            }
        // Takes the next receivable number, then an emission of ten to fourteen days before the
        // first due date.
        writeReceivable(document(c, unit, month, party, code, serie, history, splits, parts, settledStatus, currency,
                                 nextNumber(m_receivableNumbers, c), m_random.between(10, 14)));
    }

    // Writes the receivable with its instalments and splits and, on the first service invoice of
    // each company, one attachment and one observation.
    void writeReceivable(const Document &d)
    {
        // Unlike payables, the party is not part of the receivable key; it is written as ordinary
        // columns of the document.
        const QVariantList key = {d.company, d.unit, d.code, d.serie, d.number};
        m_insert.add(QStringLiteral("DOCUMENTOR"),
                     key + QVariantList{d.party.type, d.party.code, d.status, d.currency, blanks(10), blanks(10), d.history});
        for (int i = 0; i < d.instalments.size(); ++i) {
            const Instalment &p = d.instalments.at(i);
            const QString parcela = QString::number(i + 1).rightJustified(kInstalmentWidth, QLatin1Char('0'));
            // A paid instalment without an explicit settling document gets "RECTO"; an open one
            // gets blanks.
            const QString settledBy = p.settledBy.isEmpty() ? (p.paid ? documentCode("RECTO") : blanks(kDocumentCodeWidth)) : p.settledBy;
            // The instalment row holds the withheld taxes and the discount; the surcharge is
            // written only on the split rows.
            m_insert.add(QStringLiteral("PARCELAR"),
                         key
                             + QVariantList{parcela, settledBy, money(p.cents), money(p.irrf), money(p.inss), money(p.csll),
                                            money(p.cofins), money(p.pis), money(p.iss), money(p.otherDeductions), money(p.discount)});
            forEachSplit(d.splits, p, [&](const Split &s, qint64 value, qint64 discount, qint64 surcharge) {
                m_insert.add(QStringLiteral("APLICACAOR"),
                             key
                                 + QVariantList{parcela, s.application, s.category, dateText(d.emission), dateText(p.due),
                                                optionalDate(p.paid), money(value), money(discount), money(surcharge)});
            });
        }
        // The first NFS of each company is the hotel invoice of the main unit in May.
        if (d.code == documentCode("NFS") && !m_attachedReceivable.contains(d.company)) {
            m_attachedReceivable.insert(d.company);
            m_insert.add(QStringLiteral("DOCANEXOR"),
                         key + QVariantList{1, QStringLiteral("/srv/kora/anexos/%1/nfs%2.xml").arg(d.company, d.number.trimmed())});
            m_insert.add(
                QStringLiteral("OBSERVACAOR"),
                key + QVariantList{QStringLiteral("001"), 1, QStringLiteral("Retenções conforme contrato de prestação de serviços.")});
        }
    }

    // One bank movement before its day, times and numbers are drawn; the code, application and
    // category are codes padded when written.
    struct Movement {
        Account account;
        const char *code;
        const char *application;
        const char *category;
        qint64 cents;
        bool manual;
        bool incoming;
        QString unit;
        Counterparty party;
        QString history;
        // Left false by every entry except the two halves of the transfer between accounts.
        bool transfer = false;
    };

    // For each month and batch writes a fixed list of debits and credits, plus a dollar credit for
    // the first company.
    void bankMovements(const QString &c)
    {
        // The empty counterparty of movements without one: a space for its type and a blank code.
        const Counterparty none{QStringLiteral(" "), blanks(kCounterpartyWidth)};
        for (QDate month = firstMovementDay(); month <= lastMovementDay(); month = month.addMonths(1)) {
            const QString period = QString::fromUtf8(monthName(month.month())) + QStringLiteral("/%1").arg(month.year());
            for (int batch = 0; batch < m_scale; ++batch) {
                // The list includes movements on the inactive accounts and a transfer of 500000
                // cents out of one account and the same amount into another, so every mix of
                // attributes has movement.
                QList<Movement> list = {
                    {externalActive(), "TARIFA", "FINANCEIRO", "16", m_random.cents(3500, 9500), true, false, kUnitMain, none,
                     QStringLiteral("Tarifa de manutenção de conta")},
                    {externalInactive(), "TARIFA", "FINANCEIRO", "16", m_random.cents(2500, 4500), true, false, kUnitMain, none,
                     QStringLiteral("Tarifa de encerramento de conta")},
                    {internalActive(), "DEBITO", "FINANCEIRO", "20", m_random.cents(5000, 60000), true, false, kUnitMain, none,
                     QStringLiteral("Juros de cheque especial")},
                    {externalActive(), "TED", "LOGISTICA", "15", m_random.cents(80000, 350000), true, false, kUnitBranch,
                     m_parties.value(QStringLiteral("RAPIDO SUL")), QStringLiteral("TED fretes avulsos - ") + period},
                    {internalInactive(), "CAIXA", "ADM", "14", m_random.cents(2000, 18000), true, false, kUnitMain, none,
                     QStringLiteral("Despesas miúdas de caixa")},
                    {externalActive(), "CPMF", "FINANCEIRO", "17", m_random.cents(1200, 9000), false, false, kUnitMain, none,
                     QStringLiteral("CPMF s/ movimentação financeira")},
                    {internalActive(), "CPMF", "FINANCEIRO", "17", m_random.cents(500, 3000), false, false, kUnitMain, none,
                     QStringLiteral("CPMF s/ movimentação financeira")},
                    {externalActive(), "IOF", "FINANCEIRO", "17", m_random.cents(300, 2500), false, false, kUnitMain, none,
                     QStringLiteral("IOF s/ operação de crédito")},
                    {externalActive(), "TRANSF", "FINANCEIRO", "16", 500000, false, false, kUnitMain, none,
                     QStringLiteral("Transferência entre contas"), true},
                    {internalActive(), "TRANSF", "FINANCEIRO", "16", 500000, false, true, kUnitMain, none,
                     QStringLiteral("Transferência entre contas"), true},
                    {externalActive(), "CREDITO", "FINANCEIRO", "52", m_random.cents(40000, 260000), true, true, kUnitMain, none,
                     QStringLiteral("Rendimento de aplicação financeira")},
                    {internalActive(), "DEPOSITO", "ADM", "53", 450000, true, true, kUnitBranch, none,
                     QStringLiteral("Aluguel de sala comercial - ") + period},
                };
                // The first company is the only one with the dollar account.
                if (c == m_companies.first())
                    list.append({dollarAccount(), "CREDITO", "EXPORTACAO", "54", m_random.cents(200000, 900000), true, true, kUnitMain,
                                 m_parties.value(QStringLiteral("ANDES IMPORT")),
                                 QStringLiteral("Recebimento antecipado de exportação (US$)")});
                // writeMovement draws each movement's day, clearing and times, so the list order
                // fixes the sequence of draws.
                for (const Movement &m : list)
                    writeMovement(c, month, m);
            }
        }
    }

    // Writes one movement on a random day of the month, with optional clearing by DEMO and
    // optional change by GERENTE.
    void writeMovement(const QString &c, const QDate &month, const Movement &m)
    {
        // The day falls anywhere in the month, up to its last day.
        const QDate day = month.addDays(m_random.between(0, month.daysInMonth() - 1));
        const QString number = nextNumber(m_movementNumbers, c);
        std::optional<QDate> cleared;
        // About eight in ten movements are cleared within two days, and about two in ten are
        // changed the next day; both draws happen before the today check, so it does not shift
        // later draws.
        if (m_random.percent(80))
            cleared = day.addDays(m_random.between(0, 2));
        std::optional<QDate> changed;
        if (m_random.percent(20))
            changed = day.addDays(1);
        // Nothing is cleared or changed after today.
        if (cleared && *cleared > lastMovementDay())
            cleared.reset();
        // For example a movement on 30/11 changed on 01/12 is stored as unchanged, and its change
        // user becomes blanks.
        if (changed && *changed > lastMovementDay())
            changed.reset();
        // The movement time is drawn between 8 and 17 hours.
        const int hour = m_random.between(8, 17);
        const int minute = m_random.between(0, 59);
        const int second = m_random.between(0, 59);
        const QString demo = user("DEMO");
        // Values follow the column order of MOVIMENTOBANCO; a movement is booked ("S") when its
        // day is in a month before today's, which compares month numbers only and holds because
        // every day is in 2026. The sign is "1" for incoming and "2" for outgoing.
        m_insert.add(QStringLiteral("MOVIMENTOBANCO"),
                     {c,
                      m.account.bank,
                      m.account.agency,
                      m.account.code,
                      documentCode(m.code),
                      number,
                      dateText(day),
                      dateTimeText(day, hour, minute, second),
                      application(m.application),
                      category(m.category),
                      money(m.cents),
                      m.unit,
                      m.party.type,
                      m.party.code,
                      m.history,
                      optionalDate(cleared),
                      day.month() < lastMovementDay().month() ? QStringLiteral("S") : QStringLiteral("N"),
                      m.transfer ? QStringLiteral("S") : QStringLiteral("N"),
                      QStringLiteral("N"),
                      QStringLiteral("N"),
                      demo,
                      dateText(day),
                      changed ? user("GERENTE") : blanks(kUserWidth),
                      optionalDate(changed),
                      cleared ? demo : blanks(kUserWidth),
                      optionalDate(cleared),
                      m.manual ? QStringLiteral("S") : QStringLiteral("N"),
                      m.incoming ? QStringLiteral("1") : QStringLiteral("2")});
    }

    // Writes four notifications and four e-mails among the demo users; the undelivered ones get no
    // delivery date.
    void notificationsAndMail()
    {
        const struct {
            const char *user, *text;
        } notes[] = {
            {"DEMO", "Fechamento contábil de outubro/2026 concluído. Recalcule o rateio de despesas do período."},
            {"DEMO", "Nova regra de rateio de energia elétrica cadastrada para a empresa 01."},
            {"RESTRITO", "Seu acesso às funções de cálculo foi revogado. Procure o administrador do sistema."},
            {"GERENTE", "Reunião de resultados do trimestre em 04/12/2026 às 10h."},
        };
        // Notifications are keyed by the padded user code.
        for (const auto &n : notes)
            m_insert.add(QStringLiteral("NOTIFICACOES"), {user(n.user), QString::fromUtf8(n.text)});

        const QString demo = QStringLiteral("demo@grupoalfa.example");
        const QString manager = QStringLiteral("gerente@grupoalfa.example");
        const QString restricted = QStringLiteral("restrito@grupoalfa.example");
        // The arguments after the recipient are the copy, then the blind copy; the attachment path
        // is written inside quotation marks.
        mail(demo, "Usuário de Demonstração", manager, QString(), QString(), "Resultados de outubro/2026",
             "Gabriela,\nSegue o resultado por aplicação de outubro.\nAtenciosamente,\nDemonstração",
             QStringLiteral("\"/srv/kora/anexos/resultado-outubro-2026.pdf\""), dateTimeText(QDate(2026, 11, 20), 9, 15),
             dateTimeText(QDate(2026, 11, 20), 9, 16, 12));
        mail(demo, "Usuário de Demonstração", QStringLiteral("financeiro@grupoalfa.example"), manager, restricted, "Rateio de energia",
             "Favor conferir o novo rateio de energia elétrica antes do fechamento.", QString(), dateTimeText(QDate(2026, 11, 27), 16, 40),
             QString());
        mail(manager, "Gabriela Gerente Martins", demo, restricted, QString(), "Re: Resultados de outubro/2026",
             "Obrigada. Vamos discutir na reunião de resultados.", QString(), dateTimeText(QDate(2026, 11, 21), 11, 2),
             dateTimeText(QDate(2026, 11, 21), 11, 3, 5));
        mail(restricted, "Renata Restrita Lopes", QStringLiteral("suporte@grupoalfa.example"), QString(), demo,
             "Acesso ao cálculo de rateio", "Preciso de acesso ao cálculo de rateio de despesas da empresa 01.", QString(),
             dateTimeText(QDate(2026, 11, 28), 10, 20), QString());
    }

    void mail(const QString &from, const char *fromName, const QString &to, const QString &copy, const QString &blindCopy,
              const char *subject, const char *body, const QString &attachment, const QString &sent, const QString &delivered)
    {
        // The blind copy goes into COPIAESC and the copy into COPIA, in that column order; an
        // empty delivery time becomes a typed NULL.
        m_insert.add(QStringLiteral("GRLAEVML"),
                     {padCode(from, 50), padCode(QString::fromUtf8(fromName), 40), padCode(to, 250), blanks(40), sent,
                      padCode(blindCopy, 250), padCode(copy, 250), padCode(QString::fromUtf8(subject), 80), QString::fromUtf8(body),
                      padCode(attachment, 150), blanks(150), blanks(10), blanks(10),
                      delivered.isEmpty() ? nullText() : QVariant(delivered)});
    }

    // Holds the prepared statements and the first error of the whole run.
    Inserter m_insert;
    // Shared by every step, so any draw added or moved changes the values generated after it.
    Random m_random;
    // At least one, as the constructor ensures.
    int m_scale;
    // May be empty; step checks it before calling.
    std::function<void(const QString &)> m_progress;
    // The renewal date of the users that have not expired; EXPIRADO's date is derived from it.
    QDate m_renewal;
    // Padded company codes in definition order, filled by companies and read by every later step.
    QStringList m_companies;
    // Unpadded CNPJ per padded company code, used for the group's own "E" counterparties.
    QHash<QString, QString> m_companyCnpj;
    // Counterparties by unpadded short name, filled by counterparties and read by document and
    // bankMovements.
    QHash<QString, Counterparty> m_parties;
    // The three numbering counters, per padded company code, used through nextNumber.
    QHash<QString, int> m_payableNumbers;
    QHash<QString, int> m_receivableNumbers;
    QHash<QString, int> m_movementNumbers;
    // Companies whose first energy bill already has its attachments.
    QSet<QString> m_attached;
    // Companies whose first service invoice already has its attachment.
    QSet<QString> m_attachedReceivable;
};

} // namespace

// The fixed today of the data set, 30/11/2026; lastMovementDay and the currency loop both end
// here.
QDate demoToday() { return QDate(2026, 11, 30); }

// Writes the whole data set in one transaction: nothing is committed unless every insert
// succeeded.
DbError generateDemoData(DbSession &session, [[maybe_unused]] const Dialect &dialect, int scale,
                         const std::function<void(const QString &)> &progress, const QDate &passwordRenewal)
{
    // Values are bound as texts ('YYYY-MM-DD HH:MM:SS' for dates), which every server reads
    // the same way, so nothing here depends on the dialect.
    DbTransaction transaction(session);
    // A failure to begin is returned before anything is written.
    if (DbError e = transaction.begin())
        return e;
    DbError e;
    {
        // The inner block destroys the generator, and with it every prepared query, before the
        // transaction is committed.
        DemoGenerator generator(session, scale, progress, passwordRenewal);
        e = generator.run();
    }
    // Any insert failure returns without committing, so the rows written so far are not committed.
    if (e)
        return e;
    // The result of the commit is the result of the whole generation.
    return transaction.commit();
}

} // namespace gtr
