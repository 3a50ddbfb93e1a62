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
 | リスト名称         | 左側 土圧  | 最大(kN/m) 最小(kN/m)   合力(kN) |
 |                    |      水圧  | 最大(kN/m) 最小(kN/m)   合力(kN) |
 |                    |      合計  |                         合力(kN) |
 |                    | 右側 土圧  | 最大(kN/m) 最小(kN/m)   合力(kN) |
 |                    |      水圧  | 最大(kN/m) 最小(kN/m)   合力(kN) |
 |                    |      合計  |                         合力(kN) |
 |                    | 集中荷重 H |                            H(kN) |
 |                    | 水平力 F   |                 F(kN)            |
 |                    | 抵抗力     |   WV-U(kN)         μ      R(kN) |
 |                    | 判定 F < R |                                  |
 ---------------------------------------------------------------------
HEND
 | XXXXXXXXXXXXXXXXXX |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |                    |            | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 ---------------------------------------------------------------------
END
