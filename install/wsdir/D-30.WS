: external force distribution of the ultimate strength
3
1
1.8.1.0.
3.2.0.
3.3.0.
DDEF
 保有耐力用外力分布
 -----------------------------
 |   階   | Ｘ方向  | Ｙ方向  |
 -----------------------------
HEND
 | XXXXXX | XXX.XXX | XXX.XXX |
 -----------------------------
END
