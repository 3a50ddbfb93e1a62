: mat slab check
74
1
1.8.1.0.
4.0.0.
1.6.2.0.
1.8.3.0.
1.6.4.0.
1.6.5.0.
1.6.6.0.
3.7.0.
3.8.0.
3.9.0.
3.10.0.
3.11.0.
3.12.0.
1.10.13.0.
3.14.0.
3.15.0.
3.16.0.
3.17.0.
3.18.0.
3.19.0.
1.10.20.0.
1.7.21.0.
1.8.0.0.
1.8.22.0.
3.23.0.
3.0.0.
3.24.0.
3.25.0.
3.26.0.
1.10.27.0.
3.28.0.
3.0.0.
3.29.0.
3.30.0.
3.31.0.
1.10.32.0.
1.8.33.0.
1.6.34.0.
1.6.35.0.
1.6.36.0.
3.37.0.
3.38.0.
3.39.0.
3.40.0.
3.41.0.
3.42.0.
1.10.43.0.
3.44.0.
3.45.0.
3.46.0.
3.47.0.
3.48.0.
3.49.0.
1.10.50.0.
1.8.51.0.
3.52.0.
3.0.0.
3.53.0.
3.54.0.
3.55.0.
1.10.56.0.
3.57.0.
3.0.0.
3.58.0.
3.59.0.
3.60.0.
1.10.61.0.
1.4.62.0.
3.63.0.
1.6.64.0.
3.65.0.
1.7.66.0.
3.67.0.
1.6.68.0.
DDEF
 ベタ基礎スラブの算定                   上段：接地圧による荷重　　下段：浮き上がりの限度による荷重（限度のない床は（なし））
 ---------------------------------------------------------------------------------------------------------------------------------------
 | 階         床番号   位置       L        d        j        w          wx         M          Q          at        ψ        配筋       |
 |                                (m)      (m)      (m)      (kN/m2)    (kN/m2)    (kN・m/m)  (kN/m)     (cm2/m)   (cm/m)               |
 ---------------------------------------------------------------------------------------------------------------------------------------
HEND
 | XXXXXXXX   XXXXXX   XXXXXXXX   XXXXXX   XXXXXX   XXXXXX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                                                           XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |            XXXXXXX  XXXXXXXX                              XXXXX.XX              XXXXX.XX              XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                                                           XXXXX.XX              XXXXX.XX              XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                     XXXXXXXX   XXXXXX   XXXXXX   XXXXXX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                                                           XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXXX.XX   XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                     XXXXXXXX                              XXXXX.XX              XXXXX.XX              XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                                                           XXXXX.XX              XXXXX.XX              XXXX.XX   XXXX.XX   XXXXXXXXXX |
 |                                XXXX     XX.XXX            XXXXXX     XXXXX.XX   XXXXXXX    XXXXX.XX   XXXXXX                         |
 ---------------------------------------------------------------------------------------------------------------------------------------
END
