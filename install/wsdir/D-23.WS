: beam judgement data
10
1
3.1.0.
1.8.2.0.
1.20.3.0.
1.16.4.0.
1.16.5.0.
1.8.6.0.
3.7.0.
1.24.8.0.
1.20.9.0.
1.60.10.0.
DDEF
 梁判定データ
 ------------------------------------------------------------------------------------------
 |  終局曲げモーメントの割増係数  | XX.XXX                                                 |
 |  上階の要素による梁せいの割増  | XXXXXX                                                 |
 |  短期せん断の検討式            | XXXXXXXXXXXXXXXX                                       |
 |  あばら筋比 下限 / 上限 (Ｘ)   | XXXXXXXXXXXXX %                                        |
 |  あばら筋比 下限 / 上限 (Ｙ)   | XXXXXXXXXXXXX %                                        |
 |  梁検定後の曲げ戻し            | XXXXXX                                                 |
 |  曲げ戻しの係数                | XX.XXX                                                 |
 |  梁配筋の指定                  | XXXXXXXXXXXXXXXXXXXX                                   |
 |  付着の検討                    | XXXXXXXXXXXXXXXXXX                                     |
 |  せん断ひび割れの検討          | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 ------------------------------------------------------------------------------------------
END
