: pile list
168
1
1.45.1.0.
1.32.2.0.
1.32.3.0.
1.12.4.0.
1.36.5.0.
3.6.0.
3.7.0.
1.8.8.0.
3.9.0.
3.10.0.
3.11.0.
1.2.12.0.
1.2.13.0.
3.14.0.
3.15.0.
1.4.16.0.
3.17.0.
3.18.0.
3.19.0.
3.20.0.
3.21.0.
3.22.0.
3.23.0.
1.8.24.0.
3.25.0.
1.3.26.0.
1.8.27.0.
3.28.0.
4.29.0.
1.8.30.0.
1.6.31.0.
1.9.32.0.
1.9.33.0.
1.8.34.0.
1.8.35.0.
1.8.36.0.
1.10.37.0.
1.12.38.0.
1.9.39.0.
1.7.40.0.
1.2.41.0.
1.2.42.0.
4.43.0.
1.8.44.0.
1.6.45.0.
1.9.46.0.
1.9.47.0.
1.8.48.0.
1.8.49.0.
1.8.50.0.
1.10.51.0.
1.12.52.0.
1.9.53.0.
1.7.54.0.
1.2.55.0.
1.2.56.0.
4.57.0.
1.8.58.0.
1.6.59.0.
1.9.60.0.
1.9.61.0.
1.8.62.0.
1.8.63.0.
1.8.64.0.
1.10.65.0.
1.12.66.0.
1.9.67.0.
1.7.68.0.
1.2.69.0.
1.2.70.0.
4.71.0.
1.8.72.0.
1.6.73.0.
1.9.74.0.
1.9.75.0.
1.8.76.0.
1.8.77.0.
1.8.78.0.
1.10.79.0.
1.12.80.0.
1.9.81.0.
1.7.82.0.
1.2.83.0.
1.2.84.0.
4.85.0.
1.8.86.0.
1.6.87.0.
1.9.88.0.
1.9.89.0.
1.8.90.0.
1.8.91.0.
1.8.92.0.
1.10.93.0.
1.12.94.0.
1.9.95.0.
1.7.96.0.
1.2.97.0.
1.2.98.0.
4.99.0.
1.8.100.0.
1.6.101.0.
1.9.102.0.
1.9.103.0.
1.8.104.0.
1.8.105.0.
1.8.106.0.
1.10.107.0.
1.12.108.0.
1.9.109.0.
1.7.110.0.
1.2.111.0.
1.2.112.0.
4.113.0.
1.8.114.0.
1.6.115.0.
1.9.116.0.
1.9.117.0.
1.8.118.0.
1.8.119.0.
1.8.120.0.
1.10.121.0.
1.12.122.0.
1.9.123.0.
1.7.124.0.
1.2.125.0.
1.2.126.0.
4.127.0.
1.8.128.0.
1.6.129.0.
1.9.130.0.
1.9.131.0.
1.8.132.0.
1.8.133.0.
1.8.134.0.
1.10.135.0.
1.12.136.0.
1.9.137.0.
1.7.138.0.
1.2.139.0.
1.2.140.0.
4.141.0.
1.8.142.0.
1.6.143.0.
1.9.144.0.
1.9.145.0.
1.8.146.0.
1.8.147.0.
1.8.148.0.
1.10.149.0.
1.12.150.0.
1.9.151.0.
1.7.152.0.
1.2.153.0.
1.2.154.0.
4.155.0.
1.8.156.0.
1.6.157.0.
1.9.158.0.
1.9.159.0.
1.8.160.0.
1.8.161.0.
1.8.162.0.
1.10.163.0.
1.12.164.0.
1.9.165.0.
1.7.166.0.
1.2.167.0.
1.2.168.0.
DDEF
 杭リスト
 -------------------------------------------------------------------------------------------------------------------------------------
 | リスト番号・名称                               指針                              杭種                              記号・番号      |
 | 杭仕様                                砂質土  杭長    打設      杭間隔  qu       固定度  区分  主筋  へり    粘性土 杭先端 かぶり  |
 |                                       Ls(m)   L(m)                      kN/m2            1     種別  あき    Lc(m)         (mm)    |
 | 隣地低減  腐植土  係数    最小鉄筋比  単杭低減  腐植土  算定式    先端   区分  ルート    砂質土                                    |
 | (%)       N×10           (%)         (%)       Lh(mm)            N      2               N                                         |
 | No  杭径      先端径  長期       短期       間隔      へりあき  ヤング    断面積      断面二次      w          kh       主筋  主筋 |
 |                       支持力     支持力                         係数      (cm2)       (cm4)           (N/cm2)  (N/cm3)  中    頭   |
 -------------------------------------------------------------------------------------------------------------------------------------
HEND
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXX    |
 | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXX.XX  XXX.XX  XXXXXXXX  XXX.XX  XXXXX.X  XX.XX   XX    XX    XXX.XX  XXX.XX  XXXX  XXXX.X  |
 | XXXX.X    XXXXX   XXX.XX  XX.XX       XXXX.X    XXXXXX  XXXXXXXX  XXX.X  XXX   XXXXXXXX  XXX.X                                     |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 | XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX    XX   |
 -------------------------------------------------------------------------------------------------------------------------------------
END
