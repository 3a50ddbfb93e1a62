: cast-in-place pile sections
28
1
1.8.1.0.
1.10.2.0.
1.10.3.0.
1.22.4.0.
1.20.5.0.
1.10.6.0.
1.22.7.0.
1.22.8.0.
1.27.9.0.
1.21.10.0.
1.18.11.0.
1.21.12.0.
1.21.13.0.
1.21.14.0.
1.21.15.0.
1.21.16.0.
1.21.17.0.
1.21.18.0.
1.21.19.0.
1.21.20.0.
1.21.21.0.
1.21.22.0.
1.21.23.0.
1.21.24.0.
1.31.25.0.
1.31.26.0.
1.31.27.0.
1.31.28.0.
DDEF
 杭の断面算定(場所打ち杭)
 ------------------------------------------------
 | 杭荷重集中名                                  |
 | 杭リスト番号                                  |
 | 杭径番号                                      |
 | 本数-杭径 (mm)  かぶり dt (cm)                |
 | fcL, fcS  コンクリートの許容圧縮応力度(N/mm2) |
 | sfs       短期許容せん断応力度    (N/mm2)     |
 | ftLt ftLc 長期許容応力度 (主筋)   (N/mm2)     |
 | ftSt ftSc 短期許容応力度 (主筋)   (N/mm2)     |
 | 主筋 (杭頭部, 中間部)                         |
 ------------------------------------------------
 |                                               |
 | 水平力を負担する杭本数                        |
 | wf        杭1本あたりのフーチング重量(kN)     |
 | NL        長期軸力                (kN)        |
 | Nk        地震時軸力 (左加力)     (kN)        |
 | Nk        地震時軸力 (右加力)     (kN)        |
 | M         杭頭曲げモーメント      (kN・m)     |
 | M         中間部曲げモーメント    (kN・m)     |
 | Q         地震時せん断力          (kN)        |
 | QD        設計用せん断力          (kN)        |
 | pg        主筋比 (杭頭部)         (%)         |
 | pg        主筋比 (中間部)         (%)         |
 | ag        必要主筋断面積 (杭頭部) (cm2)       |
 | ag        必要主筋断面積 (中間部) (cm2)       |
 | τ        せん断応力度            (N/mm2)     |
 | 判定                                          |
 |                                               |
 |                                               |
 |                                               |
 ------------------------------------------------
TEND

---------------------------------
 XXXXXXXX                        |
 XXXXXXXXXX                      |
 XXXXXXXXXX                      |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXX            |
 XXXXXXXXXX                      |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXXXXXXXX     |
---------------------------------
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXX              |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
---------------------------------
END
