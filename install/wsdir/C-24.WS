: wall section check
50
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
DDEF
 壁断面検定
 （単位：kN，kN・m，cm）
 ----------------------------------------------------------------------------------
 | 部材名  判定                           | 階  通り  スパン                       |
 | h / h0 / h0' (m)                       | 上部 / 下部 (m)                        |
 | 設計法 / n / 耐力式                    | 位置                                   |
 | 位置 (m)                               | t (cm)                                 |
 | L (m)                                  | L' (m)                                 |
 | dt (cm)                                |                                        |
 | 長期 N / 地震 N                        | N                                      |
 | 長期 M                                 | 短期 M                                 |
 | 積雪 M                                 | M                                      |
 | 端部筋 1                               | 端部筋 2                               |
 | 端部筋 3                               | 材種                                   |
 | 長期 Ma                                | 積雪 Ma                                |
 | 短期 Ma1                               | 短期 Ma2                               |
 | M/Ma                                   | 必要 at                                |
 | 長期 Q                                 | 地震 Q                                 |
 | 積雪 Q                                 | 短期 Q                                 |
 | τ (N/cm2)                             |                                        |
 | Mu 1                                   | Mu 2                                   |
 | 設計 Q1                                | 設計 Q2                                |
 | せん断筋 1                             | せん断筋 2                             |
 | せん断筋材種                           | ps / r                                 |
 | 長期 Qa                                | 積雪 Qa                                |
 | 短期 Qa1                               | 短期 Qa2                               |
 | Q/Qa 長期                              | Q/Qa 短期                              |
 | 必要 ps (%) ※算定式の値、下限0.20     |                                        |
 | 必要 ψ                                | 必要本数                               |
 | 必要定着長                             |                                        |
 ----------------------------------------------------------------------------------
HEND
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
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |                                        |
 ----------------------------------------------------------------------------------
END
