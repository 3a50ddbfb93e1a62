: torsion check of the pile footings
30
1
1.11.1.0.
1.22.2.0.
1.14.3.0.
1.14.4.0.
1.14.5.0.
1.14.6.0.
1.21.7.0.
1.10.8.0.
1.22.9.0.
1.22.10.0.
1.22.11.0.
1.22.12.0.
1.22.13.0.
1.22.14.0.
1.22.15.0.
1.22.16.0.
1.22.17.0.
1.8.18.0.
1.22.19.0.
1.22.20.0.
1.22.21.0.
1.22.22.0.
1.22.23.0.
1.22.24.0.
1.8.25.0.
1.22.26.0.
1.22.27.0.
1.22.28.0.
1.22.29.0.
1.22.30.0.
DDEF
 杭フーチング（ねじりの検討）
 ----------------------------------------
 | 杭荷重集中名                          |
 | dt    かぶり + 鉄筋重心 a     (m)     |
 | Lx    フーチングの幅 Ｘ       (m)     |
 | Ly    フーチングの幅 Ｙ       (m)     |
 | D     フーチングの成          (m)     |
 | j     7/8 (D - dt)            (m)     |
 ----------------------------------------
 |                                       |
 | NL    長期軸力                (kN)    |
 | NE1   地震時軸力 (左加力)     (kN)    |
 | NE2   地震時軸力 (右加力)     (kN)    |
 | T     ねじれ n(M + e・Q)      (kN・m) |
 | n     水平力を負担する杭本数          |
 | M     杭頭モーメント (1本)    (kN・m) |
 | Q     杭頭せん断力 (1本)      (kN)    |
 | e     Qの腕 D/2 - かぶり      (m)     |
 | Qh    杭の水平反力            (kN)    |
 | Qv    杭の鉛直反力            (kN)    |
 ----------------------------------------
 | コンクリートのみによる検討（未検定）  |
 | τmax ねじりせん断応力度      (N/mm2) |
 | τh   水平力による            (N/mm2) |
 | τv   鉛直反力による          (N/mm2) |
 | τmax + τh                   (N/mm2) |
 | τmax + τv                   (N/mm2) |
 | fs    許容せん断応力度        (N/mm2) |
 ----------------------------------------
 | 補強筋による検討（未検定：配筋と照合）|
 | Φ0   コア断面の周長          (cm)    |
 | S     軸方向筋の間隔          (cm)    |
 | at    必要軸方向筋断面積      (cm2)   |
 | a1    軸方向筋1本の必要断面積 (cm2)   |
 | 補強筋 あばら筋の最大間隔     (mm)    |
 ----------------------------------------
TEND

------------------------
 XXXXXXXXXXX            |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXX         |
 XXXXXXXXXXXXXX         |
 XXXXXXXXXXXXXX         |
 XXXXXXXXXXXXXX         |
------------------------
 XXXXXXXXXXXXXXXXXXXXX  |
 XXXXXXXXXX             |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
------------------------
 XXXXXXXX               |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
------------------------
 XXXXXXXX               |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXX |
------------------------
END
