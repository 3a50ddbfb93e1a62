: basement sliding check
13
1
1.20.1.0.
1.10.0.0.
1.32.2.0.
1.32.3.0.
1.32.4.0.
1.10.0.0.
1.32.5.0.
1.32.6.0.
1.32.7.0.
1.32.8.0.
1.32.9.0.
1.32.10.0.
1.32.11.0.
DDEF
 地下室の水平移動
 ---------------------------------------------------------------------
 | リスト名称         |            |    最大       最小       合力    |
 |                    |            |    (kN/m)     (kN/m)     (kN)    |
 ---------------------------------------------------------------------
HEND
 | XXXXXXXXXXXXXXXXXX | 左側 土圧  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |      水圧  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |      合計  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    | 右側 土圧  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |      水圧  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |      合計  | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    | 集中荷重 H | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    | 水平力 F   | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            |   WV (kN)     μ       R (kN)    |
 |                    | 抵抗力     | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    | 判定 F < R | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 ---------------------------------------------------------------------
END
