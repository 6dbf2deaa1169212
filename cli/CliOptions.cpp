#include "CliOptions.h"

#include "SessionContext.h"

namespace gtr::cli {

const QList<OptionSpec> &optionSpecs()
{
    static const QList<OptionSpec> specs = {
        {"config", "arquivo", "Arquivo de configuração de conexão (.INI): o caminho dado ou o nome na pasta do programa.",
         InitDb | Calcular},
        {"database", "arquivo", "Banco SQLite a criar quando o arquivo de configuração não existe.", InitDb},
        {"connect", "texto", "String de conexão ODBC quando o arquivo de configuração não existe.", InitDb},
        {"server-type", "tipo", "Tipo do servidor com --connect (SQLITE, POSTGRESQL).", InitDb},
        {"so-configuracao", nullptr,
         "Só grava o arquivo de configuração novo (com --connect ou --database), sem abrir o banco; --connect KORA dá "
         "o arquivo só de configuração que abre o editor de configuração na janela de entrada.",
         InitDb},
        {"demo", nullptr, "Grava os dados de demonstração.", InitDb},
        {"scale", "n", "Com --demo: multiplica o volume de movimentos da demonstração.", InitDb},
        {"usuario", "matricula", "Matrícula do usuário da suíte (em maiúsculas); a senha vem de GTR_SENHA ou é pedida no terminal.",
         Calcular},
        {"empresa", "codigo", "Empresa em que o usuário atua.", Calcular},
        {"tipo", "tipo", "despesas (padrão) ou receitas.", Calcular},
        {"data-inicial", "data", "Data inicial, DD/MM/AAAA (opcional).", Calcular},
        {"data-base", "data", "Data base (final) do cálculo, DD/MM/AAAA.", Calcular},
        {"empresa-inicial", "codigo", "Primeira empresa da faixa (padrão: a primeira).", Calcular},
        {"empresa-final", "codigo", "Última empresa da faixa (padrão: ZZ).", Calcular},
        {"sem-titulos", nullptr, "Não calcula Compromissos Pagos / Títulos Recebidos (apaga os resultados da faixa).", Calcular},
        {"sem-bancos", nullptr, "Não calcula Lançamentos Bancários (apaga os resultados da faixa).", Calcular},
        {"contas", "lista", "Contas correntes consideradas: ativas,internas,inativas,externas (padrão: todas); não com --sem-bancos.",
         Calcular},
        {"manter-impostos", nullptr, "Só com --tipo receitas: não retira os impostos dos títulos.", Calcular},
        {"espera-bloqueio", "SEGUNDOS",
         "Quanto cada passo espera por registros bloqueados por outro usuário antes de deixar seus resultados como "
         "estavam (padrão 30).",
         Calcular},
    };
    return specs;
}

void addOptions(QCommandLineParser *parser)
{
    for (const OptionSpec &o : optionSpecs()) {
        QCommandLineOption option(QString::fromLatin1(o.name), QString::fromUtf8(o.description));
        if (o.valueName)
            option.setValueName(QString::fromLatin1(o.valueName));
        parser->addOption(option);
    }
}

QStringList foreignOptions(const QCommandLineParser &parser, Command command)
{
    QStringList out;
    for (const OptionSpec &o : optionSpecs())
        if (!(o.commands & command) && parser.isSet(QString::fromLatin1(o.name)))
            out << QStringLiteral("--") + QLatin1String(o.name);
    return out;
}

QString exitCodesText()
{
    return QStringLiteral("Códigos de saída:\n"
                          "  0  concluído\n"
                          "  1  recusado (dados, usuário, senha, permissão, banco) ou falhou\n"
                          "  2  uso incorreto: opção desconhecida, argumento a mais, opção que não se aplica\n"
                          "  3  concluído, mas incompleto: um cálculo ficou sem recalcular ou linhas ficaram de fora com aviso\n"
                          "     (calcular: também quando valores negativos da origem foram gravados como 0,00)\n");
}

QString generalHelp(const QCommandLineParser &parser)
{
    return parser.helpText() + QLatin1Char('\n') + exitCodesText()
        + QStringLiteral("\nAjuda de cada comando: gtr-cli init-db --help, gtr-cli calcular --help\n");
}

QString commandHelp(Command command)
{
    QString text;
    if (command == Calcular)
        text = QStringLiteral(
            "Uso: gtr-cli calcular --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA [opções]\n\n"
            "Calcula o rateio de despesas ou de receitas como as telas 10.2.1 e 10.2.2, com as mesmas verificações,\n"
            "a senha e as permissões do usuário. A senha vem da variável de ambiente GTR_SENHA ou é pedida no\n"
            "terminal, sem eco. Ocorrências na saída padrão; progresso, avisos e recusas na saída de erros.\n\n"
            "Opções:\n");
    else
        text = QStringLiteral("Uso: gtr-cli init-db --config ARQ.INI [--database ARQUIVO | --connect TEXTO --server-type TIPO] "
                              "[--demo [--scale N]]\n\n"
                              "Cria as tabelas (e, com --demo, os dados de demonstração). Quando ARQ.INI não existe ele é gravado\n"
                              "com a conexão dada; quando existe, vale a conexão dele.\n\n"
                              "Opções:\n");
    for (const OptionSpec &o : optionSpecs()) {
        if (!(o.commands & command))
            continue;
        QString head = QStringLiteral("  --") + QLatin1String(o.name);
        if (o.valueName)
            head += QStringLiteral(" <") + QLatin1String(o.valueName) + QLatin1Char('>');
        text += head.leftJustified(28) + QString::fromUtf8(o.description) + QLatin1Char('\n');
    }
    text += QStringLiteral("  --help").leftJustified(28) + QStringLiteral("Mostra esta ajuda.\n\n");
    if (command == Calcular)
        text += QStringLiteral("Exemplo (receitas de 01/03/2024 a 31/03/2024, empresas 01 a 03, sem bancos):\n"
                               "  GTR_SENHA=DEMO2026 gtr-cli calcular --config DEMO.INI --usuario DEMO --empresa 01 --tipo receitas \\\n"
                               "      --data-inicial 01/03/2024 --data-base 31/03/2024 --empresa-final 03 --sem-bancos\n\n");
    else
        text += QStringLiteral("Exemplo:\n  gtr-cli init-db --config DEMO.INI --database demo.db --demo\n\n");
    return text + exitCodesText();
}

} // namespace gtr::cli
