-- The game's remote tables, as the tools read and write them through the server scripts.
-- Key columns come first. The declared types give each column's TYPE in the answers: INTEGER "long",
-- SMALLINT "int", DOUBLE "double", VARCHAR "string", DATETIME "datetime".

CREATE TABLE Team (
  TeamID INTEGER NOT NULL PRIMARY KEY,
  Name VARCHAR(60) NOT NULL,
  UserID VARCHAR(60)
);

CREATE TABLE Player (
  PlayerID INTEGER NOT NULL PRIMARY KEY,
  FirstName VARCHAR(40),
  LastName VARCHAR(40),
  TeamID INTEGER,
  CountryID INTEGER,
  ShirtNumber SMALLINT,
  Height DOUBLE,
  Weight DOUBLE,
  BodyControl DOUBLE,
  LegStrength DOUBLE,
  ArmStrength DOUBLE,
  PhysCondition DOUBLE,
  Speed DOUBLE,
  BallControlSkill DOUBLE,
  PassingSkill DOUBLE,
  GoalShotSkill DOUBLE,
  DribblingSkill DOUBLE,
  TacklingSkill DOUBLE,
  HeaderSkill DOUBLE,
  BallCatchingSkill DOUBLE,
  ReflexSkill DOUBLE,
  Freshness DOUBLE,
  PositionSkill DOUBLE,
  CombinationSkill DOUBLE,
  ShotStrength DOUBLE,
  StoppingSkill DOUBLE
);

CREATE TABLE TeamSetup (
  TeamID INTEGER NOT NULL,
  SetupNo INTEGER NOT NULL,
  Name VARCHAR(60),
  Description VARCHAR(255),
  Efficiency DOUBLE,
  MaxShotDist INTEGER,
  MaxPassLength INTEGER,
  KickOffPos1 SMALLINT,
  KickOffPos2 SMALLINT,
  CornerLeftPos SMALLINT,
  CornerRightPos SMALLINT,
  PRIMARY KEY (TeamID, SetupNo)
);

-- One row per position of a stored setup; for each of the 7 x 5 ball cells the position's place,
-- relative to the pitch (x from the own goal line, y across).
CREATE TABLE SetupOffPosition (
  TeamID INTEGER NOT NULL,
  SetupNo INTEGER NOT NULL,
  PosNo SMALLINT NOT NULL,
  PosX_0_0 DOUBLE, PosY_0_0 DOUBLE,
  PosX_0_1 DOUBLE, PosY_0_1 DOUBLE,
  PosX_0_2 DOUBLE, PosY_0_2 DOUBLE,
  PosX_0_3 DOUBLE, PosY_0_3 DOUBLE,
  PosX_0_4 DOUBLE, PosY_0_4 DOUBLE,
  PosX_1_0 DOUBLE, PosY_1_0 DOUBLE,
  PosX_1_1 DOUBLE, PosY_1_1 DOUBLE,
  PosX_1_2 DOUBLE, PosY_1_2 DOUBLE,
  PosX_1_3 DOUBLE, PosY_1_3 DOUBLE,
  PosX_1_4 DOUBLE, PosY_1_4 DOUBLE,
  PosX_2_0 DOUBLE, PosY_2_0 DOUBLE,
  PosX_2_1 DOUBLE, PosY_2_1 DOUBLE,
  PosX_2_2 DOUBLE, PosY_2_2 DOUBLE,
  PosX_2_3 DOUBLE, PosY_2_3 DOUBLE,
  PosX_2_4 DOUBLE, PosY_2_4 DOUBLE,
  PosX_3_0 DOUBLE, PosY_3_0 DOUBLE,
  PosX_3_1 DOUBLE, PosY_3_1 DOUBLE,
  PosX_3_2 DOUBLE, PosY_3_2 DOUBLE,
  PosX_3_3 DOUBLE, PosY_3_3 DOUBLE,
  PosX_3_4 DOUBLE, PosY_3_4 DOUBLE,
  PosX_4_0 DOUBLE, PosY_4_0 DOUBLE,
  PosX_4_1 DOUBLE, PosY_4_1 DOUBLE,
  PosX_4_2 DOUBLE, PosY_4_2 DOUBLE,
  PosX_4_3 DOUBLE, PosY_4_3 DOUBLE,
  PosX_4_4 DOUBLE, PosY_4_4 DOUBLE,
  PosX_5_0 DOUBLE, PosY_5_0 DOUBLE,
  PosX_5_1 DOUBLE, PosY_5_1 DOUBLE,
  PosX_5_2 DOUBLE, PosY_5_2 DOUBLE,
  PosX_5_3 DOUBLE, PosY_5_3 DOUBLE,
  PosX_5_4 DOUBLE, PosY_5_4 DOUBLE,
  PosX_6_0 DOUBLE, PosY_6_0 DOUBLE,
  PosX_6_1 DOUBLE, PosY_6_1 DOUBLE,
  PosX_6_2 DOUBLE, PosY_6_2 DOUBLE,
  PosX_6_3 DOUBLE, PosY_6_3 DOUBLE,
  PosX_6_4 DOUBLE, PosY_6_4 DOUBLE,
  PlayerID INTEGER,
  PRIMARY KEY (TeamID, SetupNo, PosNo)
);

CREATE TABLE SetupDefPosition (
  TeamID INTEGER NOT NULL,
  SetupNo INTEGER NOT NULL,
  PosNo SMALLINT NOT NULL,
  PosX_0_0 DOUBLE, PosY_0_0 DOUBLE,
  PosX_0_1 DOUBLE, PosY_0_1 DOUBLE,
  PosX_0_2 DOUBLE, PosY_0_2 DOUBLE,
  PosX_0_3 DOUBLE, PosY_0_3 DOUBLE,
  PosX_0_4 DOUBLE, PosY_0_4 DOUBLE,
  PosX_1_0 DOUBLE, PosY_1_0 DOUBLE,
  PosX_1_1 DOUBLE, PosY_1_1 DOUBLE,
  PosX_1_2 DOUBLE, PosY_1_2 DOUBLE,
  PosX_1_3 DOUBLE, PosY_1_3 DOUBLE,
  PosX_1_4 DOUBLE, PosY_1_4 DOUBLE,
  PosX_2_0 DOUBLE, PosY_2_0 DOUBLE,
  PosX_2_1 DOUBLE, PosY_2_1 DOUBLE,
  PosX_2_2 DOUBLE, PosY_2_2 DOUBLE,
  PosX_2_3 DOUBLE, PosY_2_3 DOUBLE,
  PosX_2_4 DOUBLE, PosY_2_4 DOUBLE,
  PosX_3_0 DOUBLE, PosY_3_0 DOUBLE,
  PosX_3_1 DOUBLE, PosY_3_1 DOUBLE,
  PosX_3_2 DOUBLE, PosY_3_2 DOUBLE,
  PosX_3_3 DOUBLE, PosY_3_3 DOUBLE,
  PosX_3_4 DOUBLE, PosY_3_4 DOUBLE,
  PosX_4_0 DOUBLE, PosY_4_0 DOUBLE,
  PosX_4_1 DOUBLE, PosY_4_1 DOUBLE,
  PosX_4_2 DOUBLE, PosY_4_2 DOUBLE,
  PosX_4_3 DOUBLE, PosY_4_3 DOUBLE,
  PosX_4_4 DOUBLE, PosY_4_4 DOUBLE,
  PosX_5_0 DOUBLE, PosY_5_0 DOUBLE,
  PosX_5_1 DOUBLE, PosY_5_1 DOUBLE,
  PosX_5_2 DOUBLE, PosY_5_2 DOUBLE,
  PosX_5_3 DOUBLE, PosY_5_3 DOUBLE,
  PosX_5_4 DOUBLE, PosY_5_4 DOUBLE,
  PosX_6_0 DOUBLE, PosY_6_0 DOUBLE,
  PosX_6_1 DOUBLE, PosY_6_1 DOUBLE,
  PosX_6_2 DOUBLE, PosY_6_2 DOUBLE,
  PosX_6_3 DOUBLE, PosY_6_3 DOUBLE,
  PosX_6_4 DOUBLE, PosY_6_4 DOUBLE,
  PRIMARY KEY (TeamID, SetupNo, PosNo)
);

CREATE TABLE Arena (
  ArenaID INTEGER NOT NULL PRIMARY KEY,
  TeamID INTEGER,
  Name VARCHAR(60),
  Width INTEGER,
  Length INTEGER,
  Shape INTEGER,
  GroundType INTEGER,
  EnergyLossOnBounce DOUBLE
);

CREATE TABLE _ApplicationUser (
  UserID VARCHAR(60) NOT NULL PRIMARY KEY,
  RealName VARCHAR(80),
  Registered DATETIME
);

-- The server's own: login data, which no query and no write can reach. Passwords only as salted
-- PBKDF2-SHA256 hashes.
CREATE TABLE zolserver_login (
  UserID TEXT NOT NULL PRIMARY KEY,
  Salt BLOB NOT NULL,
  Hash BLOB NOT NULL,
  Iterations INTEGER NOT NULL
);
