: representative data of the foundations
17
1
3.1.0.
3.2.0.
3.3.0.
3.4.0.
3.5.0.
1.16.6.0.
1.18.7.0.
1.4.8.0.
1.4.9.0.
3.10.0.
3.11.0.
3.12.0.
1.4.13.0.
1.4.14.0.
1.4.15.0.
1.6.16.0.
1.8.17.0.
DDEF
 代表データ
 --------------------------------------------------------------
 | 独立基礎  面積荷重            (kN/m2)   XXXXX.XX            |
 |           根入れ深さ          (m)       XXXX.XX             |
 |           単位重量            (kN/m3)   XXXXX.XX            |
 | 基礎      許容接地圧 長期 fe  (kN/m2)   XXXXX.XX            |
 |           許容接地圧 短期     (kN/m2)   XXXXX.XX            |
 | ベタ基礎  コンクリート                  XXXXXXXXXXXXXXXX    |
 |           鉄筋                          XXXXXXXXXXXXXXXXXX  |
 | 基礎      鉄筋径                        XXXX  XXXX          |
 | ベタ基礎  鉄筋重心            (cm)      XXXXX.XX            |
 |           係数                          XXXXX.XX            |
 | 杭        せん断割増し係数              XXXXX.XX            |
 | ベタ基礎  鉄筋径                        XXXX  XXXX          |
 |           最大鉄筋間隔        (mm)      XXXX                |
 |           浮き上がりの考慮              XXXXXX              |
 |           接地圧係数 α                 XXXXXXXX            |
 --------------------------------------------------------------
END
