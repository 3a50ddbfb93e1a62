: beam section check
53
1
1.99.1.0.
1.99.2.0.
1.99.3.0.
1.99.4.0.
1.99.5.0.
1.99.6.0.
1.99.7.0.
1.99.8.0.
1.99.9.0.
1.99.10.0.
1.99.11.0.
1.99.12.0.
1.99.13.0.
1.99.14.0.
1.99.15.0.
1.99.16.0.
1.99.17.0.
1.99.18.0.
1.99.19.0.
1.99.20.0.
1.99.21.0.
1.99.22.0.
1.99.23.0.
1.99.24.0.
1.99.25.0.
1.99.26.0.
1.99.27.0.
1.99.28.0.
1.99.29.0.
1.99.30.0.
1.99.31.0.
1.99.32.0.
1.99.33.0.
1.99.34.0.
1.99.35.0.
1.99.36.0.
1.99.37.0.
1.99.38.0.
1.99.39.0.
1.99.40.0.
1.99.41.0.
1.99.42.0.
1.99.43.0.
1.99.44.0.
1.99.45.0.
1.99.46.0.
1.99.47.0.
1.99.48.0.
1.99.49.0.
1.99.50.0.
1.99.51.0.
1.99.52.0.
1.99.53.0.
DDEF
 梁断面検定
 （単位：kN，kN・m，cm）
 ----------------------------------------------------------------------------------
 | 部材名  リスト  判定                   | 階  通り  スパン                       |
 | 節点間距離 L' / 内法 L (m)             | 左端 / 右端の位置 (m)                  |
 | 設計法 / n / 終局強度式                | 位置                                   |
 | b (cm)                                 | D (cm)                                 |
 | d (cm)                                 | j (cm)                                 |
 | 長期 M                                 | 地震 M                                 |
 | 積雪 M                                 | 短期 M                                 |
 | 上端筋                                 | 下端筋                                 |
 | 主筋材種                               |                                        |
 | 長期 Ma 上                             | 長期 Ma 下                             |
 | 短期 Ma 上                             | 短期 Ma 下                             |
 | M/Ma 長期                              | M/Ma 短期                              |
 | 必要 at 上                             | 必要 at 下                             |
 | 長期 Q                                 | 地震 Q                                 |
 | 積雪 Q                                 | 短期 Q                                 |
 | 設計 Q1                                | 設計 Q2                                |
 | Mu 上                                  | Mu 下                                  |
 | α 長期                                | α 積雪                                |
 | α 短期1                               | α 短期2                               |
 | あばら筋                               | 径 - ピッチ                            |
 | あばら筋材種                           |                                        |
 | 長期 Qa                                | 積雪 Qa                                |
 | 短期 Qa1                               | 短期 Qa2                               |
 | Q/Qa 長期                              | Q/Qa 短期                              |
 | 必要 pw (%)                            |                                        |
 | 必要 ψ 上                             | 必要 ψ 下                             |
 | 必要定着 上                            | 必要定着 下                            |
 | 必要本数 上                            | 必要本数 下                            |
 ----------------------------------------------------------------------------------
HEND
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 ----------------------------------------------------------------------------------
END
