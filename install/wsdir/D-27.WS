: formulas of the column section check
4
1
1.24.1.0.
1.24.2.0.
1.8.3.0.
1.8.4.0.
DDEF
 柱断面検定用式選択
 -----------------------------------------------------
 |  設計用せん断力 (Ｘ方向)  | XXXXXXXXXXXXXXXXXXXXXX |
 |  設計用せん断力 (Ｙ方向)  | XXXXXXXXXXXXXXXXXXXXXX |
 |  許容せん断力 (Ｘ方向)    | XXXXXX                 |
 |  許容せん断力 (Ｙ方向)    | XXXXXX                 |
 -----------------------------------------------------
END
