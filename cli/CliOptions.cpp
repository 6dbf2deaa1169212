/*
 * Holds one table of command-line options, each tagged with a bit mask of the commands that take
 * it, and builds everything the tool needs from it. addOptions registers each name with the parser
 * once. foreignOptions checks the options that were given against the current command's bit.
 * commandHelp keeps the entries for one command and lays them out with alignedRows. addOptions
 * must run before the parser parses, since isSet and value only know registered names. Both help
 * texts end with the same exit-code list.
 */
#include "CliOptions.h"

#include "common/SessionContext.h"

namespace gtr::cli {

const QList<OptionSpec> &optionSpecs()
{
    // Built once, on the first call. Entry order is the order of the help rows. A name may repeat
    // with a different description when the masks differ: --tipo and --data-base each have one
    // entry for Calcular (with Cobertura for --data-base) and one for Consultar.
    static const QList<OptionSpec> specs = {
        {"config", "arquivo", "Arquivo de configuração de conexão (.INI): o caminho dado ou o nome na pasta do programa.",
         InitDb | Calcular | Consultar | Cobertura},
        {"database", "arquivo", "Banco SQLite a criar quando o arquivo de configuração não existe.", InitDb},
        {"connect", "texto", "String de conexão ODBC quando o arquivo de configuração não existe.", InitDb},
        {"server-type", "tipo",
         "Tipo do servidor com --connect: SQLITE, POSTGRESQL ou um dos da suíte (SQLSERVER, SYBASESRV, SYBASEANY, ORACLE, SQLBASE).",
         InitDb},
        {"so-configuracao", nullptr,
         "Só grava o arquivo de configuração novo (com --connect ou --database), sem abrir o banco; --connect KORA dá "
         "o arquivo só de configuração que abre o editor de configuração na janela de entrada.",
         InitDb},
        {"demo", nullptr, "Grava os dados de demonstração.", InitDb},
        {"scale", "n", "Com --demo: multiplica o volume de movimentos da demonstração.", InitDb},
        {"usuario", "matricula", "Matrícula do usuário da suíte (em maiúsculas); a senha vem de GTR_SENHA ou é pedida no terminal.",
         Calcular | Consultar | Cobertura},
        {"empresa", "codigo", "Empresa em que o usuário atua.", Calcular | Consultar | Cobertura},
        {"tipo", "tipo", "despesas (padrão) ou receitas.", Calcular},
        {"tipo", "tipo", "despesa (padrão), receita, saldo ou detalhado.", Consultar},
        {"data-inicial", "data", "Data inicial, DD/MM/AAAA (opcional).", Calcular | Cobertura},
        {"data-base", "data", "Data base (final) do cálculo, DD/MM/AAAA.", Calcular | Cobertura},
        {"data-base", "data", "Data base, DD/MM/AAAA: o seu mês até ela e os cinco meses anteriores.", Consultar},
        {"empresa-inicial", "codigo", "Primeira empresa da faixa (padrão: a primeira).", Calcular | Cobertura},
        {"empresa-final", "codigo", "Última empresa da faixa (padrão: ZZ).", Calcular | Cobertura},
        {"sem-titulos", nullptr, "Não calcula Compromissos Pagos / Títulos Recebidos (apaga os resultados da faixa).", Calcular},
        {"sem-bancos", nullptr, "Não calcula Lançamentos Bancários (apaga os resultados da faixa).", Calcular},
        {"contas", "lista", "Contas correntes consideradas: ativas,internas,inativas,externas (padrão: todas); não com --sem-bancos.",
         Calcular},
        {"manter-impostos", nullptr, "Só com --tipo receitas: não retira os impostos dos títulos.", Calcular},
        {"espera-bloqueio", "segundos",
         "Quanto cada passo espera por registros bloqueados por outro usuário antes de deixar seus resultados como "
         "estavam (padrão 30).",
         Calcular},
        {"simular", nullptr,
         "Simula o cálculo sem gravar nada: mostra, por empresa, aplicação de destino e mês, o valor gravado, o que o "
         "cálculo gravaria e a diferença, e as ocorrências que listaria.",
         Calcular},
        {"moeda", "codigo", "Moeda da consulta (padrão: a moeda padrão da empresa).", Consultar},
        {"aplicacao-inicial", "codigo", "Primeira aplicação da faixa (padrão: a primeira).", Consultar},
        {"aplicacao-final", "codigo", "Última aplicação da faixa (padrão: ZZZZZZZZZZZZZZZ).", Consultar},
        {"categoria-inicial", "codigo", "Primeira categoria da faixa (padrão: a primeira).", Consultar},
        {"categoria-final", "codigo", "Última categoria da faixa (padrão: ZZ).", Consultar},
        {"lancamentos", "quais", "todos (padrão), sem-bancos ou so-bancos.", Consultar},
        {"valor", "valor", "liquido (padrão) ou bruto.", Consultar},
        {"milhares", nullptr, "Valores expressos em milhares.", Consultar},
        {"grupo", nullptr, "Todas as empresas a que o usuário tem permissão (padrão: só a empresa).", Consultar},
        {"formato", "formato", "delimitado (padrão), fixo ou xlsx (planilha, gravada em --saida).", Consultar},
        {"saida", "arquivo", "Com --formato xlsx: o arquivo .xlsx a gravar.", Consultar},
        {"separador", "caractere",
         "Delimitador dos campos, um caractere (padrão: ;); não vírgula nem ponto, que estão nos valores (1.234,56), nem espaço.",
         Consultar},
        {"sem-acentos", nullptr, "Texto sem acentos.", Consultar},
    };
    // Returns a reference to the static list, which lives for the whole program.
    return specs;
}

void addOptions(QCommandLineParser *parser)
{
    // Names already registered. Because --tipo and --data-base appear twice, the second entry is
    // skipped, so the parser keeps the first description; commandHelp reads the table itself and
    // shows the right one.
    QStringList added;
    for (const OptionSpec &o : optionSpecs()) {
        const QString name = QString::fromLatin1(o.name);
        if (added.contains(name))
            continue;
        added << name;
        QCommandLineOption option(name, QString::fromUtf8(o.description));
        // A null valueName makes the option a switch; with a value name the parser expects a value
        // after it.
        if (o.valueName)
            option.setValueName(QString::fromLatin1(o.valueName));
        parser->addOption(option);
    }
}

QString parseErrorText(const QCommandLineParser &parser, const QString &command)
{
    // The hint names the command when there is one, as in "gtr-cli calcular --help".
    const QString help =
        command.isEmpty() ? QStringLiteral("gtr-cli --help") : QStringLiteral("gtr-cli ") + command + QStringLiteral(" --help");
    // Only the first unknown name is reported. A one-letter name gets one dash and any other two:
    // "x" becomes "-x", "foo" becomes "--foo".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("opção desconhecida: %1%2 (veja %3)")
            .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), unknown.first(), help);
    // Any other parse failure, such as a missing value, keeps the parser's own wording and gets
    // the same help hint.
    return parser.errorText() + QStringLiteral(" (veja ") + help + QLatin1Char(')');
}

QStringList foreignOptions(const QCommandLineParser &parser, Command command)
{
    QStringList out;
    for (const OptionSpec &o : optionSpecs()) {
        const QString name = QString::fromLatin1(o.name);
        const QString shown = QStringLiteral("--") + name;
        // out.contains stops a repeated name from being listed twice.
        if (parser.isSet(name) && !out.contains(shown)) {
            bool applies = false;
            // An option applies if any entry with its name has the command's bit. For --tipo under
            // Consultar, the first entry (Calcular) fails and the second matches, so it is not
            // foreign. --manter-impostos under Consultar matches no entry and is returned as
            // "--manter-impostos".
            for (const OptionSpec &same : optionSpecs())
                applies = applies || (name == QLatin1String(same.name) && (same.commands & command));
            if (!applies)
                out << shown;
        }
    }
    return out;
}

QString exitCodesText()
{
    // Shared by generalHelp and commandHelp, so both state the same codes.
    return QStringLiteral("Códigos de saída:\n"
                          "  0  concluído\n"
                          "  1  recusado (dados, usuário, senha, permissão, banco) ou falhou\n"
                          "  2  uso incorreto: opção desconhecida, argumento a mais, opção que não se aplica,\n"
                          "     opção obrigatória faltando ou com valor fora dos aceitos\n"
                          "  3  concluído, mas incompleto: um cálculo ficou sem recalcular ou linhas ficaram de fora com aviso\n"
                          "     (calcular: também quando valores negativos da origem foram gravados como 0,00)\n");
}

namespace {

// Rows of "  head  text", the texts in one column and wrapped under themselves.
QString alignedRows(const QList<QPair<QString, QString>> &rows)
{
    // The text column starts two characters after the longest head. With heads "  --help" (8) and
    // "  --version" (11), column is 13.
    int column = 0;
    for (const auto &row : rows)
        column = qMax(column, int(row.first.size()) + 2);
    // Texts wrap at what remains of 100 characters, but never narrower than 40: with column 13 the
    // width is 87; with column 70 it is 40.
    const int width = qMax(40, 100 - column);
    QString text;
    for (const auto &row : rows) {
        // leftJustified pads without truncating, so the first text starts at the column.
        QString line = row.first.leftJustified(column);
        int used = 0;
        const QStringList words = row.second.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            // A word that would pass the width starts a new line, indented to the column. While
            // used is 0 no break happens, so a word longer than the width sits alone on its line,
            // unbroken.
            if (used > 0 && used + 1 + word.size() > width) {
                text += line + QLatin1Char('\n');
                line = QString(column, QLatin1Char(' '));
                used = 0;
            }
            if (used > 0) {
                line += QLatin1Char(' ');
                ++used;
            }
            line += word;
            used += int(word.size());
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString generalHelp(const QCommandLineParser &parser)
{
    // Only --help and --version are listed here; each command's options come from commandHelp.
    return QStringLiteral("Uso: gtr-cli <comando> [opções]\n\n") + parser.applicationDescription() + QStringLiteral("\n\nOpções:\n")
        + alignedRows({{QStringLiteral("  --help"), QStringLiteral("Mostra esta ajuda; depois de um comando, a ajuda do comando.")},
                       {QStringLiteral("  --version"), QStringLiteral("Mostra a versão.")}})
        + QLatin1Char('\n') + exitCodesText()
        + QStringLiteral("\nAjuda de cada comando: gtr-cli init-db --help, gtr-cli calcular --help, gtr-cli consultar --help,\n"
                         "gtr-cli cobertura --help\n");
}

QString commandHelp(Command command)
{
    QString text;
    // The command is compared with ==, so it must be a single command. Any value other than
    // Calcular, Consultar or Cobertura, including NoCommand, gets the init-db text.
    if (command == Calcular)
        text =
            QStringLiteral("Uso: gtr-cli calcular --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA [opções]\n\n"
                           "Calcula o rateio de despesas ou de receitas como as telas 10.2.1 e 10.2.2, com as mesmas verificações,\n"
                           "a senha e as permissões do usuário. A senha vem da variável de ambiente GTR_SENHA ou é pedida no\n"
                           "terminal, sem eco. Ocorrências na saída padrão; progresso, avisos e recusas na saída de erros.\n"
                           "Com --simular o cálculo roda numa transação desfeita ao fim: na saída padrão vêm as ocorrências e a\n"
                           "tabela Empresa;Aplicação;Mês;Gravado;Simulado;Diferença, e nada é gravado.\n\n"
                           "Opções:\n");
    else if (command == Consultar)
        text = QStringLiteral(
            "Uso: gtr-cli consultar --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA [opções]\n\n"
            "Receitas e Despesas Mensais por Aplicação como a tela 10.3.1, sem janela, com as mesmas verificações,\n"
            "a senha e as permissões do usuário. A senha vem da variável de ambiente GTR_SENHA ou é pedida no\n"
            "terminal, sem eco. Na saída padrão, na codificação do terminal: a grade (títulos, uma linha por\n"
            "aplicação e a linha \"Total Geral\") e o rodapé da tela (os três pares de meses e o \"Total Geral\");\n"
            "recusas na saída de erros.\n\n"
            "Opções:\n");
    else if (command == Cobertura)
        text = QStringLiteral(
            "Uso: gtr-cli cobertura --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA [opções]\n\n"
            "Cobertura de Rateio como a tela 10.3.2, sem janela: cada aplicação de origem e categoria com movimento no\n"
            "período (compromissos pagos, títulos recebidos, lançamentos bancários, escolhidos como os cálculos os\n"
            "escolhem), o valor e a situação das regras, o maior valor sem rateio primeiro. Mesmas verificações, senha\n"
            "e permissões que calcular. Na saída padrão, campos separados por ;: os títulos e uma linha por aplicação\n"
            "e categoria; recusas na saída de erros.\n\n"
            "Opções:\n");
    else
        text = QStringLiteral("Uso: gtr-cli init-db --config ARQ.INI [--database ARQUIVO | --connect TEXTO --server-type TIPO] "
                              "[--demo [--scale N]]\n\n"
                              "Cria as tabelas (e, com --demo, os dados de demonstração). Quando ARQ.INI não existe ele é gravado\n"
                              "com a conexão dada; quando existe, vale a conexão dele.\n\n"
                              "Opções:\n");
    QList<QPair<QString, QString>> rows;
    for (const OptionSpec &o : optionSpecs()) {
        // Keeps only the entries whose mask has this command's bit. Of the two --tipo entries,
        // exactly one passes for Calcular or Consultar.
        if (!(o.commands & command))
            continue;
        // For example "  --data-base <data>"; a switch shows only its name.
        QString head = QStringLiteral("  --") + QLatin1String(o.name);
        if (o.valueName)
            head += QStringLiteral(" <") + QLatin1String(o.valueName) + QLatin1Char('>');
        rows << qMakePair(head, QString::fromUtf8(o.description));
    }
    // --help is not in the table, so it is added by hand as the last row.
    rows << qMakePair(QStringLiteral("  --help"), QStringLiteral("Mostra esta ajuda."));
    text += alignedRows(rows) + QLatin1Char('\n');
    if (command == Calcular)
        text += QStringLiteral("Exemplo (receitas de 01/06/2026 a 30/11/2026 nos dados de demonstração, empresas 01 a 03, sem bancos):\n"
                               "  GTR_SENHA=DEMO2026 gtr-cli calcular --config DEMO.INI --usuario DEMO --empresa 01 --tipo receitas \\\n"
                               "      --data-inicial 01/06/2026 --data-base 30/11/2026 --empresa-final 03 --sem-bancos\n\n");
    else if (command == Consultar)
        text += QStringLiteral("Exemplo (saldo de junho a novembro de 2026 nos dados de demonstração, em milhares):\n"
                               "  GTR_SENHA=DEMO2026 gtr-cli consultar --config DEMO.INI --usuario DEMO --empresa 01 \\\n"
                               "      --data-base 30/11/2026 --tipo saldo --milhares\n\n");
    else if (command == Cobertura)
        text += QStringLiteral("Exemplo (junho a novembro de 2026 nos dados de demonstração, empresas 01 a 03):\n"
                               "  GTR_SENHA=DEMO2026 gtr-cli cobertura --config DEMO.INI --usuario DEMO --empresa 01 \\\n"
                               "      --data-inicial 01/06/2026 --data-base 30/11/2026 --empresa-final 03\n\n");
    else
        text += QStringLiteral("Exemplo (o banco SQLite de demonstração, com movimentos até 30/11/2026):\n"
                               "  gtr-cli init-db --config DEMO.INI --database demo.db --demo\n\n");
    // The exit codes close every command's help.
    return text + exitCodesText();
}

} // namespace gtr::cli
