-- Demo data of the stand-in server. Logins (demo data only, documented in the README):
--   demo / demo              manager of team 7 "FC Beispiel" (16 players, setups 1, 2 and 4)
--   müller / grün            manager of team 8 "SV Grün-Weiß Übersee" (no stored setups)
--   arbeitslos / demo        a user without a team
--   O'Brien\ / a&b=c%d e     a name with a quote and a backslash, a password with URL-special characters
-- Team 0 holds the template setup 11 (the setup for 11 positions) and no players; teams 7, 8 and 9 have an arena.

INSERT INTO Team (TeamID, Name, UserID) VALUES
  (0, 'Vorlagen', NULL),
  (7, 'FC Beispiel', 'demo'),
  (8, 'SV Grün-Weiß Übersee', 'müller'),
  (9, 'Dublin Backslash United', 'O''Brien\');

INSERT INTO _ApplicationUser (UserID, RealName, Registered) VALUES
  ('demo', 'Demo Manager', '2005-03-14 16:30:00'),
  ('müller', 'Jürgen Müller', '2006-08-01 09:15:00'),
  ('arbeitslos', 'Ohne Verein', '0000-00-00 00:00:00'),
  ('O''Brien\', 'Sean O''Brien', '2007-01-02 03:04:05');

INSERT INTO zolserver_login (UserID, Salt, Hash, Iterations) VALUES
  ('demo', X'D350FB561933F2792D40B020E1001D08', X'5BF04ECF68D05749516B55EFBA0568695CD9E9CE303D4B6BF76CF96ED3437394', 10000),
  ('müller', X'B3743745FBFB797DE1443C80DF5E0F49', X'F8EF628FB46BC99FF251A84CD25E1247DE3767EE5E739D87A804F40801D64530', 10000),
  ('arbeitslos', X'B6E1417FF1BFBF6F022AC49173ACD73B', X'3FD19D250276C82FFC0CB7185D39774696452D0C3919B6DED91073B39ED377CD', 10000),
  ('O''Brien\', X'2CB954E9C35FAC298BEAE34BBF797233', X'5875A5D09432D72A04D1199E03E30B9D470D86A9114A839B2E7C8CD8CE6E1516', 10000);

INSERT INTO Player (PlayerID, FirstName, LastName, TeamID, CountryID, ShirtNumber, Height, Weight, BodyControl,
                    LegStrength, ArmStrength, PhysCondition, Speed, BallControlSkill, PassingSkill, GoalShotSkill,
                    DribblingSkill, TacklingSkill, HeaderSkill, BallCatchingSkill, ReflexSkill, Freshness,
                    PositionSkill, CombinationSkill, ShotStrength, StoppingSkill) VALUES
  (701, 'Tobias', 'Kröger', 7, 1, 1, 1.89, 71.6, 0.76, 0.53, 0.79, 0.73, 7.1, 0.45, 0.31, 0.12, 0.11, 0.12, 0.28, 0.92, 0.77, 0.77, 0.75, 0.87, 0.563, 0.5533),
  (702, 'Jürgen', 'Müller', 7, 1, 2, 1.83, 77.5, 0.89, 0.52, 0.64, 0.7, 7.3, 0.6, 0.57, 0.63, 0.49, 0.82, 0.72, 0.11, 0.36, 0.72, 0.52, 0.5, 0.6205, 0.6967),
  (703, 'Stefan', 'Weiß', 7, 1, 4, 1.85, 78.3, 0.63, 0.76, 0.48, 0.7, 8.8, 0.83, 0.55, 0.53, 0.66, 0.91, 0.76, 0.09, 0.49, 0.74, 0.67, 0.78, 0.8153, 0.7633),
  (704, 'Björn', 'Schäfer', 7, 1, 5, 1.73, 79.7, 0.52, 0.8, 0.61, 0.8, 9.0, 0.68, 0.73, 0.54, 0.69, 0.79, 0.82, 0.19, 0.34, 0.9, 0.52, 0.75, 0.7707, 0.6267),
  (705, 'Lukas', 'Hoffmann', 7, 1, 3, 1.84, 91.8, 0.83, 0.63, 0.45, 0.83, 7.1, 0.73, 0.52, 0.35, 0.43, 0.88, 0.46, 0.09, 0.32, 0.96, 0.53, 0.62, 0.7175, 0.7633),
  (706, 'Ömer', 'Öztürk', 7, 2, 7, 1.82, 89.2, 0.83, 0.89, 0.41, 0.75, 7.8, 0.9, 0.94, 0.36, 0.49, 0.43, 0.52, 0.12, 0.38, 0.78, 0.5, 0.61, 0.9048, 0.8767),
  (707, 'Max', 'Bauer', 7, 1, 6, 1.78, 81.6, 0.88, 0.81, 0.51, 0.82, 8.6, 0.57, 0.91, 0.61, 0.84, 0.63, 0.6, 0.11, 0.23, 0.89, 0.52, 0.43, 0.7249, 0.6733),
  (708, 'Felix', 'Köhler', 7, 1, 8, 1.75, 71.9, 0.64, 0.52, 0.3, 0.65, 7.2, 0.7, 0.61, 0.65, 0.71, 0.4, 0.53, 0.1, 0.31, 0.74, 0.84, 0.9, 0.6582, 0.68),
  (709, 'Jonas', 'Wagner', 7, 1, 11, 1.8, 79.6, 0.53, 0.55, 0.44, 0.69, 8.9, 0.61, 0.61, 0.68, 0.66, 0.4, 0.67, 0.05, 0.36, 0.99, 0.85, 0.75, 0.6367, 0.5833),
  (710, 'Niklas', 'Groß', 7, 1, 9, 1.76, 76.8, 0.57, 0.85, 0.51, 0.87, 7.8, 0.64, 0.77, 0.95, 0.83, 0.63, 0.81, 0.16, 0.27, 0.86, 0.64, 0.41, 0.7739, 0.6167),
  (711, 'Paul', 'Fuchs', 7, 1, 10, 1.71, 74.7, 0.6, 0.81, 0.68, 0.76, 9.2, 0.95, 0.83, 0.76, 0.51, 0.43, 0.5, 0.08, 0.39, 0.97, 0.84, 0.64, 0.8859, 0.8333),
  (712, 'Timo', 'Schulz', 7, 1, 12, 1.93, 87.2, 0.53, 0.8, 0.92, 0.87, 8.7, 0.44, 0.35, 0.17, 0.17, 0.26, 0.39, 0.83, 0.83, 0.98, 0.79, 0.49, 0.6573, 0.47),
  (713, 'Sören', 'Becker', 7, 1, 14, 1.73, 71.6, 0.86, 0.86, 0.36, 0.89, 9.3, 0.81, 0.59, 0.52, 0.47, 0.65, 0.89, 0.15, 0.36, 0.98, 0.67, 0.84, 0.8532, 0.8267),
  (714, 'André', 'Lefèvre', 7, 3, 15, 1.88, 73.1, 0.6, 0.63, 0.4, 0.81, 7.6, 0.72, 0.65, 0.66, 0.58, 0.51, 0.69, 0.19, 0.33, 0.98, 0.7, 0.67, 0.7136, 0.68),
  (715, 'Marco', 'D''Angelo', 7, 4, 17, 1.82, 68.4, 0.68, 0.58, 0.3, 0.88, 7.4, 0.74, 0.74, 0.82, 0.56, 0.53, 0.68, 0.17, 0.23, 0.87, 0.6, 0.54, 0.6992, 0.72),
  (716, 'Jan', 'Neumann', 7, 1, 19, 1.87, 80.2, 0.72, 0.84, 0.66, 0.76, 8.4, 0.75, 0.78, 0.58, 0.63, 0.54, 0.64, 0.19, 0.41, 0.96, 0.88, 0.53, 0.8186, 0.74),
  (801, 'Hans', 'Meier', 8, 1, 1, 1.92, 90.6, 0.84, 0.56, 0.64, 0.75, 7.2, 0.37, 0.32, 0.15, 0.26, 0.28, 0.23, 0.89, 0.88, 0.74, 0.85, 0.88, 0.5376, 0.5267),
  (802, 'Uwe', 'Zöllner', 8, 1, 5, 1.75, 90.9, 0.66, 0.72, 0.7, 0.89, 7.4, 0.72, 0.66, 0.44, 0.5, 0.75, 0.76, 0.05, 0.37, 0.83, 0.51, 0.57, 0.753, 0.7),
  (803, 'Kai', 'Jäger', 8, 1, 9, 1.84, 80.3, 0.53, 0.94, 0.62, 0.94, 7.2, 0.66, 0.47, 0.88, 0.54, 0.4, 0.61, 0.19, 0.45, 0.78, 0.56, 0.86, 0.8212, 0.6167),
  (901, 'Sean', 'O''Brien', 9, 5, 10, 1.83, 84.8, 0.54, 0.53, 0.58, 0.75, 7.2, 0.93, 0.7, 0.89, 0.44, 0.65, 0.43, 0.18, 0.34, 0.8, 0.72, 0.86, 0.7424, 0.8),
  (902, 'Liam', 'Murphy', 9, 5, 1, 1.89, 71.1, 0.71, 0.61, 0.64, 0.66, 7.1, 0.36, 0.39, 0.1, 0.25, 0.16, 0.3, 0.79, 0.82, 0.71, 0.6, 0.41, 0.5499, 0.4767);

INSERT INTO TeamSetup (TeamID, SetupNo, Name, Description, Efficiency, MaxShotDist, MaxPassLength, KickOffPos1,
                       KickOffPos2, CornerLeftPos, CornerRightPos) VALUES
  (7, 1, '4-4-2 Grundordnung', 'Ausgewogen mit zwei Spitzen; die Außen rücken bei Ballbesitz weit auf.', 0.85, 25, 35,
   10, 11, 6, 9),
  (7, 2, '3-5-2 Offensiv', 'Drei Innenverteidiger, fünf im Mittelfeld – für Spiele, die wir gewinnen müssen.', 0.8,
   28, 40, 10, 11, 5, 9),
  (7, 4, '5-3-2 Defensiv', NULL, 0.75, 20, 30, 10, 11, 7, 9),
  (0, 11, 'Standard 4-4-2', 'Vorlage für neue Aufstellungen', 0.8, 25, 35, 10, 11, 6, 9);

INSERT INTO Arena (ArenaID, TeamID, Name, Width, Length, Shape, GroundType, EnergyLossOnBounce) VALUES
  (1, 7, 'Beispiel-Arena am Mühlbach', 68, 105, 1, 0, 0.7),
  (2, 8, 'Grün-Weiß-Stadion', 65, 100, 1, 0, 0.68),
  (3, 9, 'O''Brien''s Park', 70, 90, 1, 0, 0.7);

-- Formations: for each position its place (X along the pitch from the own goal line, Y across) with the ball
-- in the middle, and how far it follows the ball along (FX) and across (FY) the pitch. Defending, the team
-- stands deeper and closer to the ball's side.
CREATE TEMP TABLE DemoFormation (Formation TEXT, PosNo INTEGER, X REAL, Y REAL, FX REAL, FY REAL);
INSERT INTO DemoFormation VALUES
  ('4-4-2', 1, 0.04, 0.5, 0.06, 0.2), ('4-4-2', 2, 0.22, 0.15, 0.45, 0.35), ('4-4-2', 3, 0.18, 0.38, 0.4, 0.25),
  ('4-4-2', 4, 0.18, 0.62, 0.4, 0.25), ('4-4-2', 5, 0.22, 0.85, 0.45, 0.35), ('4-4-2', 6, 0.48, 0.15, 0.55, 0.35),
  ('4-4-2', 7, 0.42, 0.4, 0.55, 0.3), ('4-4-2', 8, 0.42, 0.6, 0.55, 0.3), ('4-4-2', 9, 0.48, 0.85, 0.55, 0.35),
  ('4-4-2', 10, 0.72, 0.4, 0.45, 0.3), ('4-4-2', 11, 0.72, 0.6, 0.45, 0.3),
  ('3-5-2', 1, 0.05, 0.5, 0.08, 0.2), ('3-5-2', 2, 0.24, 0.3, 0.45, 0.25), ('3-5-2', 3, 0.22, 0.5, 0.45, 0.2),
  ('3-5-2', 4, 0.24, 0.7, 0.45, 0.25), ('3-5-2', 5, 0.52, 0.1, 0.55, 0.3), ('3-5-2', 6, 0.45, 0.35, 0.6, 0.3),
  ('3-5-2', 7, 0.4, 0.5, 0.6, 0.25), ('3-5-2', 8, 0.45, 0.65, 0.6, 0.3), ('3-5-2', 9, 0.52, 0.9, 0.55, 0.3),
  ('3-5-2', 10, 0.76, 0.4, 0.45, 0.3), ('3-5-2', 11, 0.76, 0.6, 0.45, 0.3),
  ('5-3-2', 1, 0.03, 0.5, 0.05, 0.15), ('5-3-2', 2, 0.2, 0.1, 0.4, 0.3), ('5-3-2', 3, 0.15, 0.3, 0.35, 0.2),
  ('5-3-2', 4, 0.13, 0.5, 0.3, 0.2), ('5-3-2', 5, 0.15, 0.7, 0.35, 0.2), ('5-3-2', 6, 0.2, 0.9, 0.4, 0.3),
  ('5-3-2', 7, 0.38, 0.3, 0.5, 0.3), ('5-3-2', 8, 0.35, 0.5, 0.5, 0.25), ('5-3-2', 9, 0.38, 0.7, 0.5, 0.3),
  ('5-3-2', 10, 0.62, 0.4, 0.45, 0.3), ('5-3-2', 11, 0.62, 0.6, 0.45, 0.3);

CREATE TEMP TABLE DemoSetup (TeamID INTEGER, SetupNo INTEGER, Formation TEXT);
INSERT INTO DemoSetup VALUES (7, 1, '4-4-2'), (7, 2, '3-5-2'), (7, 4, '5-3-2'), (0, 11, '4-4-2');

-- The players stored on the positions: setup 1 complete, setup 2 with two empty positions (Null and 0),
-- setup 4 and the template without players.
CREATE TEMP TABLE DemoLineUp (TeamID INTEGER, SetupNo INTEGER, PosNo INTEGER, PlayerID INTEGER);
INSERT INTO DemoLineUp VALUES
  (7, 1, 1, 701), (7, 1, 2, 702), (7, 1, 3, 703), (7, 1, 4, 704), (7, 1, 5, 705), (7, 1, 6, 706),
  (7, 1, 7, 707), (7, 1, 8, 708), (7, 1, 9, 709), (7, 1, 10, 710), (7, 1, 11, 711),
  (7, 2, 1, 712), (7, 2, 2, 703), (7, 2, 3, 704), (7, 2, 4, 713), (7, 2, 6, 714), (7, 2, 7, 707),
  (7, 2, 8, 716), (7, 2, 9, 0), (7, 2, 10, 715), (7, 2, 11, 710);

INSERT INTO SetupOffPosition (TeamID, SetupNo, PosNo, PosX_0_0, PosY_0_0, PosX_0_1, PosY_0_1, PosX_0_2, PosY_0_2, PosX_0_3, PosY_0_3, PosX_0_4, PosY_0_4, PosX_1_0, PosY_1_0, PosX_1_1, PosY_1_1, PosX_1_2, PosY_1_2, PosX_1_3, PosY_1_3, PosX_1_4, PosY_1_4, PosX_2_0, PosY_2_0, PosX_2_1, PosY_2_1, PosX_2_2, PosY_2_2, PosX_2_3, PosY_2_3, PosX_2_4, PosY_2_4, PosX_3_0, PosY_3_0, PosX_3_1, PosY_3_1, PosX_3_2, PosY_3_2, PosX_3_3, PosY_3_3, PosX_3_4, PosY_3_4, PosX_4_0, PosY_4_0, PosX_4_1, PosY_4_1, PosX_4_2, PosY_4_2, PosX_4_3, PosY_4_3, PosX_4_4, PosY_4_4, PosX_5_0, PosY_5_0, PosX_5_1, PosY_5_1, PosX_5_2, PosY_5_2, PosX_5_3, PosY_5_3, PosX_5_4, PosY_5_4, PosX_6_0, PosY_6_0, PosX_6_1, PosY_6_1, PosX_6_2, PosY_6_2, PosX_6_3, PosY_6_3, PosX_6_4, PosY_6_4, PlayerID)
SELECT s.TeamID, s.SetupNo, f.PosNo,
  round(min(0.98, max(0.02, X + FX * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (0 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (1 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (2 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (3 - 2) / 5.0)), 4),
  round(min(0.98, max(0.02, X + FX * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * (4 - 2) / 5.0)), 4),
  (SELECT l.PlayerID FROM DemoLineUp l WHERE l.TeamID = s.TeamID AND l.SetupNo = s.SetupNo AND l.PosNo = f.PosNo)
FROM DemoSetup s JOIN DemoFormation f ON f.Formation = s.Formation
ORDER BY s.TeamID, s.SetupNo, f.PosNo;

INSERT INTO SetupDefPosition (TeamID, SetupNo, PosNo, PosX_0_0, PosY_0_0, PosX_0_1, PosY_0_1, PosX_0_2, PosY_0_2, PosX_0_3, PosY_0_3, PosX_0_4, PosY_0_4, PosX_1_0, PosY_1_0, PosX_1_1, PosY_1_1, PosX_1_2, PosY_1_2, PosX_1_3, PosY_1_3, PosX_1_4, PosY_1_4, PosX_2_0, PosY_2_0, PosX_2_1, PosY_2_1, PosX_2_2, PosY_2_2, PosX_2_3, PosY_2_3, PosX_2_4, PosY_2_4, PosX_3_0, PosY_3_0, PosX_3_1, PosY_3_1, PosX_3_2, PosY_3_2, PosX_3_3, PosY_3_3, PosX_3_4, PosY_3_4, PosX_4_0, PosY_4_0, PosX_4_1, PosY_4_1, PosX_4_2, PosY_4_2, PosX_4_3, PosY_4_3, PosX_4_4, PosY_4_4, PosX_5_0, PosY_5_0, PosX_5_1, PosY_5_1, PosX_5_2, PosY_5_2, PosX_5_3, PosY_5_3, PosX_5_4, PosY_5_4, PosX_6_0, PosY_6_0, PosX_6_1, PosY_6_1, PosX_6_2, PosY_6_2, PosX_6_3, PosY_6_3, PosX_6_4, PosY_6_4)
SELECT s.TeamID, s.SetupNo, f.PosNo,
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (0 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (1 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (2 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (3 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (4 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (5 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (0 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (1 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (2 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (3 - 2) / 5.0)), 4),
  round(min(0.97, max(0.02, X * 0.8 + FX * 0.9 * (6 - 3) / 7.0)), 4), round(min(0.97, max(0.03, Y + FY * 1.2 * (4 - 2) / 5.0)), 4)
FROM DemoSetup s JOIN DemoFormation f ON f.Formation = s.Formation
ORDER BY s.TeamID, s.SetupNo, f.PosNo;

DROP TABLE DemoLineUp;
DROP TABLE DemoSetup;
DROP TABLE DemoFormation;
