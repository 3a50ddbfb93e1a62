: calculation-end summary
39
1
4.1.0.
4.2.0.
4.3.0.
1.40.4.0.
4.5.0.
4.6.0.
1.40.7.0.
4.8.0.
4.9.0.
4.10.0.
1.40.11.0.
4.12.0.
4.13.0.
1.40.14.0.
4.15.0.
4.16.0.
4.17.0.
1.40.18.0.
4.19.0.
4.20.0.
4.21.0.
1.40.22.0.
4.23.0.
4.24.0.
1.40.25.0.
4.26.0.
4.27.0.
1.40.28.0.
1.40.29.0.
4.30.0.
4.31.0.
4.32.0.
4.33.0.
1.40.34.0.
4.35.0.
4.36.0.
4.37.0.
4.38.0.
1.40.39.0.
DDEF
 計算終了ﾒｯｾｰｼﾞ

 --------------------------------------------------------------------------------------------
 | 計算段階               | エラー   | ﾜｰﾆﾝｸﾞ   | ＮＧ(X)  | ＮＧ(Y)  | 状態                 |
 --------------------------------------------------------------------------------------------
 | 入力、形状認識         |     XXXX |     XXXX |         XXXX        | XXXXXXXXXXXXXXXXXXXX |
 | 解析モデル作成         |     XXXX |     XXXX |          |          | XXXXXXXXXXXXXXXXXXXX |
 | 壁量                   |          |     XXXX |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 | 応力解析               |     XXXX |     XXXX |          |          | XXXXXXXXXXXXXXXXXXXX |
 | 層間変形角             |          |     XXXX |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 | 剛性率、偏心率         |          |     XXXX |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 | 梁断面検定             |          |          |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 | 壁断面検定             |          |          |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 | XXXXXXXXXXXXXXXXXXXXXX |     XXXX |     XXXX |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 --------------------------------------------------------------------------------------------
 | 合計                   |     XXXX |     XXXX |     XXXX |     XXXX | XXXXXXXXXXXXXXXXXXXX |
 --------------------------------------------------------------------------------------------
END
