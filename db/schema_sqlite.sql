CREATE TABLE Empresa (
  Codigo VARCHAR(2) NOT NULL PRIMARY KEY,
  Nome VARCHAR(60),
  NomeAbrev VARCHAR(20),
  MoedaPadrao VARCHAR(5),
  EndCobranca VARCHAR(60),
  EndPagamento VARCHAR(60),
  UsaZav VARCHAR(1),
  TipoEmpresa VARCHAR(1),
  CodigoEmpresa VARCHAR(14)
);
