: pile section results
39
1
1.8.1.0.
1.6.2.0.
1.10.3.0.
1.10.4.0.
1.22.5.0.
1.17.6.0.
1.22.7.0.
1.26.8.0.
1.23.9.0.
1.13.10.0.
1.20.11.0.
1.20.12.0.
1.21.13.0.
1.18.14.0.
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
1.21.25.0.
1.21.26.0.
1.21.27.0.
1.21.28.0.
1.22.29.0.
1.22.30.0.
1.21.31.0.
1.21.32.0.
1.21.33.0.
1.21.34.0.
1.22.35.0.
1.31.36.0.
1.31.37.0.
1.31.38.0.
1.31.39.0.
DDEF
 杭の断面算定
 ---------------------------------------------------
 | 杭荷重集中名                                     |
 | 杭種                                             |
 | 杭リスト番号                                     |
 | 杭径番号                                         |
 | 本数-杭径 (mm)  杭長 (m)                         |
 | t, ts     杭厚, 鋼管厚                (mm)       |
 | 腐食しろ 外, 内                       (mm)       |
 | Fc Ft σe 材料強度, 有効プレストレス  (N/mm2)    |
 | Ae, So    換算断面積, 断面一次ﾓｰﾒﾝﾄ   (cm2, cm3) |
 | Ie        換算断面二次ﾓｰﾒﾝﾄ           (cm4)      |
 | fc, fb    コンクリートの許容応力度    (N/mm2)    |
 | ft, fs    鋼材の許容応力度            (N/mm2)    |
 ---------------------------------------------------
 |                                                  |
 | 水平力を負担する杭本数                           |
 | h'        検定が満たされない深さ      (m)        |
 | wf        杭1本あたりのフーチング重量 (kN)       |
 | NL        長期軸力                    (kN)       |
 | Nk1       地震時軸力 (正加力)         (kN)       |
 | Nk2       地震時軸力 (負加力)         (kN)       |
 | Nkmin     地震時最小軸力              (kN)       |
 | M         杭頭曲げモーメント          (kN・m)    |
 | M         地中部最大曲げモーメント    (kN・m)    |
 | Q         杭頭せん断力                (kN)       |
 | QD        設計用せん断力              (kN)       |
 ---------------------------------------------------
 | σc (M)   圧縮側応力度                (N/mm2)    |
 | σt (M)   引張側応力度                (N/mm2)    |
 | fc (Ma)   許容圧縮応力度              (N/mm2)    |
 | fb (ft)   許容引張応力度              (N/mm2)    |
 | σc/fc    圧縮側の検定比                         |
 | σt/fb    引張側の検定比                         |
 | σg (As)  軸方向応力度                (N/mm2)    |
 | fd        許容斜張応力度              (N/mm2)    |
 | τmax     最大せん断応力度            (N/mm2)    |
 | τa (fs)  許容せん断応力度            (N/mm2)    |
 | τmax/τa せん断の検定比                         |
 | 判定                                             |
 |                                                  |
 |                                                  |
 |                                                  |
 ---------------------------------------------------
TEND

---------------------------------
 XXXXXXXX                        |
 XXXXXX                          |
 XXXXXXXXXX                      |
 XXXXXXXXXX                      |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXX               |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXXXXXXX      |
 XXXXXXXXXXXXXXXXXXXXXXX         |
 XXXXXXXXXXXXX                   |
 XXXXXXXXXXXXXXXXXXXX            |
 XXXXXXXXXXXXXXXXXXXX            |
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
---------------------------------
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXX           |
 XXXXXXXXXXXXXXXXXXXXXX          |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
---------------------------------
END
