-- Tables of the shared database that this module reads or writes, and the module's own
-- tables, for SQLite and PostgreSQL alike. Codes are blank-padded VARCHAR (never CHAR, whose
-- comparisons drop trailing blanks on PostgreSQL); dates are TIMESTAMP (on SQLite holding the text
-- 'YYYY-MM-DD HH:MM:SS'); amounts are NUMERIC.
-- No foreign keys: the suite's programs keep the references themselves.

-- Companies of the group.
CREATE TABLE Empresa (
  Codigo VARCHAR(2) NOT NULL,
  Nome VARCHAR(60),
  NomeAbrev VARCHAR(20),
  MoedaPadrao VARCHAR(5),
  EndCobranca VARCHAR(60),
  EndPagamento VARCHAR(60),
  UsaZav VARCHAR(1),
  TipoEmpresa VARCHAR(1),
  CodigoEmpresa VARCHAR(14),
  PRIMARY KEY (Codigo)
);

-- Companies each user may act for.
CREATE TABLE Permissao (
  CodigoEmp VARCHAR(2) NOT NULL,
  Matricula VARCHAR(15) NOT NULL,
  Prioridade INTEGER,
  PRIMARY KEY (Matricula, CodigoEmp)
);

-- Users of the suite: enciphered password, renewal date as 'YYYYMMDD' text, name and address.
CREATE TABLE GRLAMATR (
  AMATR_MATRICULA VARCHAR(15) NOT NULL,
  AMATR_SENHA VARCHAR(8),
  AMATR_RENOVA VARCHAR(8),
  AMATR_NOME VARCHAR(40),
  AMATR_EMAIL VARCHAR(50),
  PRIMARY KEY (AMATR_MATRICULA)
);

-- Functions granted per company and user; a user without rows for a company is not restricted.
CREATE TABLE AutorizaMatr (
  CodigoEmp VARCHAR(2) NOT NULL,
  Matricula VARCHAR(15) NOT NULL,
  Funcao VARCHAR(8) NOT NULL,
  PRIMARY KEY (CodigoEmp, Matricula, Funcao)
);

-- The suite's function catalogue.
CREATE TABLE KORAMENUSEL (
  Funcao VARCHAR(8) NOT NULL,
  Descricao VARCHAR(80),
  Nome VARCHAR(80),
  Modulo VARCHAR(80),
  PRIMARY KEY (Funcao)
);

-- Print parameters; its single row holds the attachment folder.
CREATE TABLE PARAMIMP (
  LocalAnexo VARCHAR(150)
);

-- Default folders per company, user and option.
CREATE TABLE PARAMIMPINT (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoMatricula VARCHAR(15) NOT NULL,
  OPCAO VARCHAR(10) NOT NULL,
  LocalAnexo VARCHAR(150),
  PRIMARY KEY (CodigoEmp, CodigoMatricula, OPCAO)
);

-- Mail parameters; the first row holds the start folders of the attachment dialogs.
CREATE TABLE PARAMIMPEMAIL (
  LocalEmail VARCHAR(150),
  LocalAnexo VARCHAR(150)
);

-- Window arrangement per user, shared by all modules.
CREATE TABLE PARAMAMB (
  USUARIO VARCHAR(15) NOT NULL,
  AmbTelas VARCHAR(1),
  PRIMARY KEY (USUARIO)
);

-- Screen re-layout per user and module.
CREATE TABLE PARAMAMBMR (
  USUARIO VARCHAR(15) NOT NULL,
  MODULO VARCHAR(15) NOT NULL,
  ResAjustada VARCHAR(1),
  PRIMARY KEY (USUARIO, MODULO)
);

-- Version of each module last started per company (inserted without a column list).
CREATE TABLE DocNumero (
  CodigoEmp VARCHAR(2) NOT NULL,
  Codigo VARCHAR(10) NOT NULL,
  Numero VARCHAR(10),
  PRIMARY KEY (CodigoEmp, Codigo)
);

-- Workstation address of each connected user per module.
CREATE TABLE InfoConex (
  CodigoMatricula VARCHAR(15) NOT NULL,
  Aplicacao VARCHAR(15) NOT NULL,
  Conexao VARCHAR(15),
  DataAtual TIMESTAMP,
  PRIMARY KEY (CodigoMatricula, Aplicacao)
);

-- Notifications per user, written by other modules.
CREATE TABLE NOTIFICACOES (
  Matricula VARCHAR(15) NOT NULL,
  NOTIFICACAO VARCHAR(255)
);
CREATE INDEX IX_NOTIFICACOES_MATRICULA ON NOTIFICACOES (Matricula);

-- Outgoing and delivered mail; DATAEFE stays empty until the delivery side sends the message.
CREATE TABLE GRLAEVML (
  DE VARCHAR(50),
  DENOME VARCHAR(40),
  PARA VARCHAR(250),
  PARANOME VARCHAR(40),
  DATAENVIO TIMESTAMP,
  COPIAESC VARCHAR(250),
  COPIA VARCHAR(250),
  ASSUNTO VARCHAR(80),
  MENSAGEM VARCHAR(2000),
  ANEXO1 VARCHAR(150),
  ANEXO2 VARCHAR(150),
  Documento VARCHAR(10),
  NUMERO VARCHAR(10),
  DATAEFE TIMESTAMP
);

-- Counterparties (suppliers, customers, group companies).
CREATE TABLE SUPAEMPR (
  AEMPR_TIPO VARCHAR(1) NOT NULL,
  AEMPR_CODIGO VARCHAR(14) NOT NULL,
  AEMPR_RAZAO_SOCIAL VARCHAR(55),
  AEMPR_NOME_ABREV VARCHAR(20),
  PRIMARY KEY (AEMPR_TIPO, AEMPR_CODIGO)
);

-- Applications (cost and profit objects) of the whole group; dates as 'YYYYMMDD' text.
CREATE TABLE GRLAAPLC (
  AAPLC_CODIGO VARCHAR(15) NOT NULL,
  AAPLC_DESCRICAO VARCHAR(80),
  AAPLC_ABREVIADA VARCHAR(20),
  AAPLC_DATA_CAD VARCHAR(8),
  AAPLC_DATA_INI VARCHAR(8),
  AAPLC_DATA_ATU VARCHAR(8),
  AAPLC_DATA_ENC VARCHAR(8),
  AAPLC_MATR_ENC VARCHAR(15),
  AAPLC_STATUS VARCHAR(1),
  AAPLC_ENCERRADA VARCHAR(1),
  AAPLC_TIPO_EMPR VARCHAR(1),
  AAPLC_COD_EMPR VARCHAR(14),
  PRIMARY KEY (AAPLC_CODIGO)
);

-- Applications enabled per company and unit, with one S/N flag per use.
CREATE TABLE GRLAAPDT (
  AAPDT_EMPRESA VARCHAR(2) NOT NULL,
  AAPDT_APLICACAO VARCHAR(15) NOT NULL,
  AAPDT_UNIDADE VARCHAR(8) NOT NULL,
  AAPDT_CENTRO VARCHAR(15),
  AAPDT_PERMITE_CPG VARCHAR(1),
  AAPDT_PERMITE_CRB VARCHAR(1),
  AAPDT_PERMITE_CTB VARCHAR(1),
  AAPDT_PERMITE_ORC VARCHAR(1),
  AAPDT_PERMITE_ATV VARCHAR(1),
  PRIMARY KEY (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE)
);

-- Applications that carry contract information.
CREATE TABLE INFOCONTR (
  CodigoEmp VARCHAR(2) NOT NULL,
  Aplicacao VARCHAR(15) NOT NULL,
  PRIMARY KEY (CodigoEmp, Aplicacao)
);

-- Classes of categories.
CREATE TABLE ClasseCategoria (
  Codigo VARCHAR(2) NOT NULL,
  Nome VARCHAR(30),
  PRIMARY KEY (Codigo)
);

-- Categories: Grupo D expense or R revenue, Inativa 1 inactive or 0 active.
CREATE TABLE Categoria (
  Codigo VARCHAR(2) NOT NULL,
  CodigoAlt VARCHAR(10),
  Nome VARCHAR(30),
  Descricao VARCHAR(55),
  Grupo VARCHAR(1),
  Inativa VARCHAR(1),
  PermAdiant VARCHAR(1),
  PermTransf VARCHAR(1),
  ContaContabil VARCHAR(10),
  Classe VARCHAR(2),
  PRIMARY KEY (Codigo)
);

-- Categories in use by the accounting module per company.
CREATE TABLE CCategoriaAplicacao (
  CodigoEmp VARCHAR(2) NOT NULL,
  Categoria VARCHAR(2) NOT NULL
);

-- Categories in use by the budget module per company (two registers).
CREATE TABLE CatEmpOrcamento (
  CodigoEmp VARCHAR(2) NOT NULL,
  Codigo VARCHAR(2) NOT NULL,
  PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE CategoriaOrcamento (
  CodigoEmp VARCHAR(2) NOT NULL,
  Codigo VARCHAR(2) NOT NULL,
  PRIMARY KEY (CodigoEmp, Codigo)
);

-- Service-invoice codes of categories.
CREATE TABLE CodNFSE (
  Codigo VARCHAR(10),
  Categoria VARCHAR(2) NOT NULL
);

-- Business units of each company.
CREATE TABLE Unidade (
  CodigoEmp VARCHAR(2) NOT NULL,
  Codigo VARCHAR(8) NOT NULL,
  Nome VARCHAR(50),
  NomeAbrev VARCHAR(20),
  PRIMARY KEY (CodigoEmp, Codigo)
);

-- Current chart of accounts of each company.
CREATE TABLE PARAMContaBIL (
  CodigoEmp VARCHAR(2) NOT NULL,
  PLANOATUAL VARCHAR(3),
  PRIMARY KEY (CodigoEmp)
);

-- Accounts of each chart.
CREATE TABLE PlanoDetalhe (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoPlano VARCHAR(3) NOT NULL,
  CodigoConta VARCHAR(10) NOT NULL,
  Descricao VARCHAR(50),
  PRIMARY KEY (CodigoEmp, CodigoPlano, CodigoConta)
);

-- Currencies.
CREATE TABLE GRLAMOED (
  AMOED_CODIGO VARCHAR(5) NOT NULL,
  AMOED_DESCRICAO VARCHAR(30),
  PRIMARY KEY (AMOED_CODIGO)
);

-- Quotations per currency and date ('YYYYMMDD' text); a date may hold more than one value.
CREATE TABLE GRLACOTA (
  ACOTA_MOEDA_COTA VARCHAR(5) NOT NULL,
  ACOTA_DATA_COTA VARCHAR(8) NOT NULL,
  ACOTA_VALOR_COTA NUMERIC(17,4)
);
CREATE INDEX IX_GRLACOTA_MOEDA_DATA ON GRLACOTA (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA);

-- Banks of each company, with the currency of their movements.
CREATE TABLE Banco (
  CodigoEmp VARCHAR(2) NOT NULL,
  Codigo VARCHAR(3) NOT NULL,
  Nome VARCHAR(30),
  MOEDA VARCHAR(5),
  PRIMARY KEY (CodigoEmp, Codigo)
);

-- Bank accounts: INATIVA and INTERNA are 0 or 1.
CREATE TABLE CONTA (
  CODIGOEMP VARCHAR(2) NOT NULL,
  CODIGOBANCO VARCHAR(3) NOT NULL,
  CODIGOAGENCIA VARCHAR(6) NOT NULL,
  CODIGO VARCHAR(15) NOT NULL,
  INATIVA VARCHAR(1),
  INTERNA VARCHAR(1),
  PRIMARY KEY (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGO)
);

-- Bank movements: MANUAL S/N, SINAL 1 incoming or 2 outgoing; empty dates are NULL.
CREATE TABLE MOVIMENTOBANCO (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoBanco VARCHAR(3) NOT NULL,
  CodigoAgencia VARCHAR(6) NOT NULL,
  CodigoConta VARCHAR(15) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Data TIMESTAMP NOT NULL,
  Hora TIMESTAMP NOT NULL,
  APLICACAO VARCHAR(15),
  CATEGORIA VARCHAR(2),
  VALOR NUMERIC(17,4) DEFAULT 0,
  CodigoUnidade VARCHAR(8),
  TipoEmpresa VARCHAR(1),
  CodigoEmpresa VARCHAR(14),
  Historico VARCHAR(80),
  Compensacao TIMESTAMP,
  CONTABILIZADO VARCHAR(1),
  TRANSFERENCIA VARCHAR(1),
  ADIANTAMENTO VARCHAR(1),
  CREDITOCHEQUE VARCHAR(1),
  MatrCad VARCHAR(15),
  DataCad TIMESTAMP,
  MatrAlt VARCHAR(15),
  DataAlt TIMESTAMP,
  MatrComp VARCHAR(15),
  DataComp TIMESTAMP,
  MANUAL VARCHAR(1),
  SINAL VARCHAR(1)
);
CREATE INDEX IX_MOVIMENTOBANCO_EMP_DATA ON MOVIMENTOBANCO (CodigoEmp, Data);
CREATE INDEX IX_MOVIMENTOBANCO_APLICACAO ON MOVIMENTOBANCO (CodigoEmp, APLICACAO, CATEGORIA);

-- Payable documents; Status 'T ' documents are left out of the allocation.
CREATE TABLE DOCUMENTOP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Status VARCHAR(2),
  MOEDA VARCHAR(5),
  DocRef VARCHAR(10),
  NumRef VARCHAR(10),
  Historico VARCHAR(80),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero)
);

-- Payable instalments; settled by 'PAGPARCAN ' means cancelled.
CREATE TABLE PARCELAP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  DoctoRecebimento VARCHAR(10),
  VALOR NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela)
);

-- Split of each payable instalment by application and category; RECEBIMENTO is the payment date.
CREATE TABLE APLICACAOP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  CODIGOAPLICACAO VARCHAR(15) NOT NULL,
  CODIGOCATEGORIA VARCHAR(2) NOT NULL,
  EMISSAO TIMESTAMP,
  VENCIMENTO TIMESTAMP,
  RECEBIMENTO TIMESTAMP,
  VALOR NUMERIC(17,4) DEFAULT 0,
  VALORDESCONTO NUMERIC(17,4) DEFAULT 0,
  VALORACRESCIMO NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela,
               CODIGOAPLICACAO, CODIGOCATEGORIA)
);
CREATE INDEX IX_APLICACAOP_EMP_RECEBIMENTO ON APLICACAOP (CodigoEmp, RECEBIMENTO);
CREATE INDEX IX_APLICACAOP_APLICACAO ON APLICACAOP (CodigoEmp, CODIGOAPLICACAO, CODIGOCATEGORIA);

-- Receivable documents; Status 'C ' documents are left out of the allocation.
CREATE TABLE DOCUMENTOR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  TipoEmpresa VARCHAR(1),
  CodigoEmpresa VARCHAR(14),
  Status VARCHAR(2),
  MOEDA VARCHAR(5),
  DocRef VARCHAR(10),
  NumRef VARCHAR(10),
  Historico VARCHAR(80),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero)
);

-- Receivable instalments with their withheld taxes; settled by 'RECPARCAN ' means cancelled.
CREATE TABLE PARCELAR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  DoctoRecebimento VARCHAR(10),
  VALOR NUMERIC(17,4) DEFAULT 0,
  VALORIRRF NUMERIC(17,4) DEFAULT 0,
  VALORINSS NUMERIC(17,4) DEFAULT 0,
  VALORCSLL NUMERIC(17,4) DEFAULT 0,
  VALORCOFINS NUMERIC(17,4) DEFAULT 0,
  VALORPIS NUMERIC(17,4) DEFAULT 0,
  VALORISS NUMERIC(17,4) DEFAULT 0,
  VALOROUTROD NUMERIC(17,4) DEFAULT 0,
  VALORDESCONTO NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela)
);

-- Split of each receivable instalment by application and category; RECEBIMENTO is the receipt date.
CREATE TABLE APLICACAOR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  CODIGOAPLICACAO VARCHAR(15) NOT NULL,
  CODIGOCATEGORIA VARCHAR(2) NOT NULL,
  EMISSAO TIMESTAMP,
  VENCIMENTO TIMESTAMP,
  RECEBIMENTO TIMESTAMP,
  VALOR NUMERIC(17,4) DEFAULT 0,
  VALORDESCONTO NUMERIC(17,4) DEFAULT 0,
  VALORACRESCIMO NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CODIGOAPLICACAO, CODIGOCATEGORIA)
);
CREATE INDEX IX_APLICACAOR_EMP_RECEBIMENTO ON APLICACAOR (CodigoEmp, RECEBIMENTO);
CREATE INDEX IX_APLICACAOR_APLICACAO ON APLICACAOR (CodigoEmp, CODIGOAPLICACAO, CODIGOCATEGORIA);

-- Attachment entries of payable documents.
CREATE TABLE DOCANEXOP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Sequencia INTEGER NOT NULL,
  DOCUMENTO VARCHAR(150),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Sequencia)
);

-- Attachment entries of receivable documents.
CREATE TABLE DOCANEXOR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Sequencia INTEGER NOT NULL,
  DOCUMENTO VARCHAR(150),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Sequencia)
);

-- Observation lines of payable instalments.
CREATE TABLE OBSERVACAOP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  Linha INTEGER NOT NULL,
  OBSERVACAO VARCHAR(80),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, Linha)
);

-- Observation lines of receivable instalments.
CREATE TABLE OBSERVACAOR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  Linha INTEGER NOT NULL,
  OBSERVACAO VARCHAR(80),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, Linha)
);

-- Expense allocation rules: share of an origin application and category per destination.
CREATE TABLE RATEIODESPESA (
  CODIGOEMP VARCHAR(2) NOT NULL,
  APLICACAOORI VARCHAR(15) NOT NULL,
  CATEGORIAORI VARCHAR(2) NOT NULL,
  APLICACAODEST VARCHAR(15) NOT NULL,
  PERCRATEIO NUMERIC(5,2),
  DATAATUAL TIMESTAMP,
  MATRATUAL VARCHAR(15),
  PRIMARY KEY (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST)
);

-- Revenue allocation rules, same layout.
CREATE TABLE RATEIORECEITA (
  CODIGOEMP VARCHAR(2) NOT NULL,
  APLICACAOORI VARCHAR(15) NOT NULL,
  CATEGORIAORI VARCHAR(2) NOT NULL,
  APLICACAODEST VARCHAR(15) NOT NULL,
  PERCRATEIO NUMERIC(5,2),
  DATAATUAL TIMESTAMP,
  MATRATUAL VARCHAR(15),
  PRIMARY KEY (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST)
);

-- Change log of both rule tables. Not unique: the batch operations stamp to the minute and
-- two runs in one minute write the same key.
CREATE TABLE LOGRATEIOGTR (
  CodigoEmp VARCHAR(2) NOT NULL,
  AplicacaoOri VARCHAR(15) NOT NULL,
  CategoriaOri VARCHAR(2) NOT NULL,
  AplicacaoDest VARCHAR(15) NOT NULL,
  Tipo VARCHAR(1),
  DataLog TIMESTAMP NOT NULL,
  Sequencia VARCHAR(2) NOT NULL,
  Operacao VARCHAR(30),
  Original VARCHAR(30),
  Novo VARCHAR(30),
  CodigoMatricula VARCHAR(15)
);
CREATE INDEX IX_LOGRATEIOGTR_REGRA ON LOGRATEIOGTR (CodigoEmp, AplicacaoOri, CategoriaOri, AplicacaoDest, DataLog, Sequencia);

-- Categories the calculation disregards per company and unit (inserted without a column list).
CREATE TABLE CATEGORIAGTR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  Categoria VARCHAR(2) NOT NULL,
  DataAtual TIMESTAMP,
  MatrAtual VARCHAR(15),
  PRIMARY KEY (CodigoEmp, CodigoUnidade, Categoria)
);

-- Allocated paid expenses: one row per instalment, destination application and category.
CREATE TABLE APLICACAORATP (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  TipoEmpresa VARCHAR(1) NOT NULL,
  CodigoEmpresa VARCHAR(14) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  CodigoAplicacao VARCHAR(15) NOT NULL,
  CodigoCategoria VARCHAR(2) NOT NULL,
  Emissao TIMESTAMP,
  Vencimento TIMESTAMP,
  Recebimento TIMESTAMP,
  Valor NUMERIC(17,4) DEFAULT 0,
  ValorDesconto NUMERIC(17,4) DEFAULT 0,
  ValorAcrescimo NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela,
               CodigoAplicacao, CodigoCategoria)
);
CREATE INDEX IX_APLICACAORATP_EMP_RECEBIMENTO ON APLICACAORATP (CodigoEmp, Recebimento);
CREATE INDEX IX_APLICACAORATP_APLICACAO ON APLICACAORATP (CodigoAplicacao, Recebimento);

-- Allocated received revenues: one row per instalment, destination application and category.
CREATE TABLE APLICACAORATR (
  CodigoEmp VARCHAR(2) NOT NULL,
  CodigoUnidade VARCHAR(8) NOT NULL,
  CodigoDocumento VARCHAR(10) NOT NULL,
  Serie VARCHAR(3) NOT NULL,
  Numero VARCHAR(10) NOT NULL,
  Parcela VARCHAR(3) NOT NULL,
  CodigoAplicacao VARCHAR(15) NOT NULL,
  CodigoCategoria VARCHAR(2) NOT NULL,
  Emissao TIMESTAMP,
  Vencimento TIMESTAMP,
  Recebimento TIMESTAMP,
  Valor NUMERIC(17,4) DEFAULT 0,
  ValorDesconto NUMERIC(17,4) DEFAULT 0,
  ValorAcrescimo NUMERIC(17,4) DEFAULT 0,
  PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria)
);
CREATE INDEX IX_APLICACAORATR_EMP_RECEBIMENTO ON APLICACAORATR (CodigoEmp, Recebimento);
CREATE INDEX IX_APLICACAORATR_APLICACAO ON APLICACAORATR (CodigoAplicacao, Recebimento);

-- Allocated outgoing bank movements: one row per movement, destination application and category.
CREATE TABLE BANCORATP (
  CODIGOEMP VARCHAR(2) NOT NULL,
  CODIGOBANCO VARCHAR(3) NOT NULL,
  CODIGOAGENCIA VARCHAR(6) NOT NULL,
  CODIGOCONTA VARCHAR(15) NOT NULL,
  CODIGODOCUMENTO VARCHAR(10) NOT NULL,
  NUMERO VARCHAR(10) NOT NULL,
  DATA TIMESTAMP NOT NULL,
  HORA TIMESTAMP NOT NULL,
  APLICACAO VARCHAR(15) NOT NULL,
  CATEGORIA VARCHAR(2) NOT NULL,
  VALOR NUMERIC(17,4) DEFAULT 0,
  CODIGOUNIDADE VARCHAR(8),
  TIPOEMPRESA VARCHAR(1),
  CODIGOEMPRESA VARCHAR(14),
  HISTORICO VARCHAR(80),
  COMPENSACAO TIMESTAMP,
  CONTABILIZADO VARCHAR(1),
  TRANSFERENCIA VARCHAR(1),
  ADIANTAMENTO VARCHAR(1),
  CREDITOCHEQUE VARCHAR(1),
  MatrCad VARCHAR(15),
  DataCad TIMESTAMP,
  MatrAlt VARCHAR(15),
  DataAlt TIMESTAMP,
  MatrComp VARCHAR(15),
  DataComp TIMESTAMP,
  PRIMARY KEY (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, APLICACAO, CATEGORIA)
);
CREATE INDEX IX_BANCORATP_EMP_DATA ON BANCORATP (CODIGOEMP, DATA);
CREATE INDEX IX_BANCORATP_APLICACAO ON BANCORATP (APLICACAO, DATA);

-- Allocated incoming bank movements, same layout.
CREATE TABLE BANCORATR (
  CODIGOEMP VARCHAR(2) NOT NULL,
  CODIGOBANCO VARCHAR(3) NOT NULL,
  CODIGOAGENCIA VARCHAR(6) NOT NULL,
  CODIGOCONTA VARCHAR(15) NOT NULL,
  CODIGODOCUMENTO VARCHAR(10) NOT NULL,
  NUMERO VARCHAR(10) NOT NULL,
  DATA TIMESTAMP NOT NULL,
  HORA TIMESTAMP NOT NULL,
  APLICACAO VARCHAR(15) NOT NULL,
  CATEGORIA VARCHAR(2) NOT NULL,
  VALOR NUMERIC(17,4) DEFAULT 0,
  CODIGOUNIDADE VARCHAR(8),
  TIPOEMPRESA VARCHAR(1),
  CODIGOEMPRESA VARCHAR(14),
  HISTORICO VARCHAR(80),
  COMPENSACAO TIMESTAMP,
  CONTABILIZADO VARCHAR(1),
  TRANSFERENCIA VARCHAR(1),
  ADIANTAMENTO VARCHAR(1),
  CREDITOCHEQUE VARCHAR(1),
  MatrCad VARCHAR(15),
  DataCad TIMESTAMP,
  MatrAlt VARCHAR(15),
  DataAlt TIMESTAMP,
  MatrComp VARCHAR(15),
  DataComp TIMESTAMP,
  PRIMARY KEY (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, APLICACAO, CATEGORIA)
);
CREATE INDEX IX_BANCORATR_EMP_DATA ON BANCORATR (CODIGOEMP, DATA);
CREATE INDEX IX_BANCORATR_APLICACAO ON BANCORATR (APLICACAO, DATA);
