: foundation load concentration list
53
1
1.3.1.0.
1.8.2.0.
1.5.3.0.
1.10.4.0.
1.10.5.0.
1.10.6.0.
1.10.7.0.
1.8.8.0.
1.4.9.0.
1.8.10.0.
3.11.0.
3.12.0.
3.13.0.
1.8.14.0.
1.4.15.0.
1.10.16.0.
1.10.17.0.
1.10.18.0.
1.10.19.0.
3.20.0.
3.21.0.
1.10.22.0.
1.10.23.0.
1.10.24.0.
1.10.25.0.
1.10.26.0.
1.10.27.0.
1.10.28.0.
1.10.29.0.
1.10.30.0.
1.10.31.0.
1.10.32.0.
1.10.33.0.
1.10.34.0.
1.10.35.0.
1.10.36.0.
1.10.37.0.
1.10.38.0.
1.10.39.0.
1.10.40.0.
1.10.41.0.
1.10.42.0.
1.10.43.0.
1.10.44.0.
1.10.45.0.
1.10.46.0.
1.10.47.0.
1.10.48.0.
1.10.49.0.
1.10.50.0.
1.10.51.0.
1.10.52.0.
1.10.53.0.
DDEF
 基礎荷重集中リスト
 -----------------------------------------------------------------------------------------------------------------------------------------------
 | No   名称      位置   荷重 1      荷重 2      荷重 3      荷重 4      杭リスト  本数  フーチング  NE1 Ｘ   NE2 Ｘ   付加荷重  基礎種別  隣地 |
 |                (mm)   部材 分担%  部材 分担%  部材 分担%  部材 分担%            ﾘｽﾄ               (kN)     (kN)     (kN)                     |
 | 荷重 5      荷重 6      荷重 7      荷重 8      NE1 Ｙ   NE2 Ｙ                                                                              |
 | 部材 分担%  部材 分担%  部材 分担%  部材 分担%  (kN)     (kN)                                                                                |
 | 荷重 9〜                                                                                                                                     |
 -----------------------------------------------------------------------------------------------------------------------------------------------
HEND
 | XXX  XXXXXXXX  XXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXX  XXXX  XXXXXXXX    XXXXX.X  XXXXX.X  XXXXX.X   XXXXXXXX  XXXX |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXX.X  XXXXX.X                                                                             |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 | XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                                               |
 -----------------------------------------------------------------------------------------------------------------------------------------------
END
