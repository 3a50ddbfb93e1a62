: common beam data
4
1
1.32.1.0.
1.32.2.0.
1.8.3.0.
1.20.4.0.
DDEF
 梁共通データ
 -------------------------------------------------------
 |  設計用せん断力 (Ｘ方向)  | XXXXXXXXXXXXXXXXXXXXXXXX |
 |  設計用せん断力 (Ｙ方向)  | XXXXXXXXXXXXXXXXXXXXXXXX |
 |  スラブ筋の考慮           | XXXXXX                   |
 |  主筋の出力               | XXXXXXXXXXXXXXXXXX       |
 -------------------------------------------------------
END
