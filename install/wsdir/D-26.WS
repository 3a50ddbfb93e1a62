: common column data
9
1
1.12.1.0.
1.8.2.0.
1.8.3.0.
4.4.0.
3.5.0.
1.20.6.0.
3.7.0.
3.8.0.
1.24.9.0.
DDEF
 柱共通データ
 ------------------------------------------------
 |  応力中心間距離      | XXXXXXXXXXXX           |
 |  端部の付帯壁の考慮  | XXXXXX                 |
 |  端部の壁筋の考慮    | XXXXXX                 |
 |  壁筋のかぶり        | XXXXX mm               |
 |  ピッチの係数 ｋ     | XX.XXX                 |
 |  主筋の出力          | XXXXXXXXXXXXXXXXXX     |
 |  dt (一段)           | XX.XXX                 |
 |  dt (二段)           | XX.XXX                 |
 |  検定の規準          | XXXXXXXXXXXXXXXXXXXXXX |
 ------------------------------------------------
END
