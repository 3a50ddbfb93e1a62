: bending reinforcement at the ends of the bearing walls
3
1
1.40.1.0.
1.40.2.0.
1.40.3.0.
DDEF
 耐力壁の端部曲げ補強

 -------------------------------
 | 階     | 端部     | 交差部   |
 -------------------------------
HEND
 | XXXXXX | XXXXXXXX | XXXXXXXX |
 -------------------------------
END
