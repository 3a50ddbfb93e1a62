: overview and designer sheet
28
1
1.64.1.0.
1.64.2.0.
1.64.3.0.
1.64.4.0.
1.64.5.0.
4.6.0.
4.7.0.
4.8.0.
4.9.0.
4.10.0.
1.8.11.0.
1.16.12.0.
1.4.0.0.
1.4.16.0.
1.4.20.0.
1.28.27.0.
1.64.13.0.
1.64.17.0.
1.64.21.0.
1.64.24.0.
1.64.14.0.
1.64.18.0.
1.64.22.0.
1.64.25.0.
1.64.15.0.
1.64.19.0.
1.64.23.0.
1.64.26.0.
DDEF
 概要・設計者記入欄
 ------------------------------------------------------------------------------------------------------------
 |  建物名称      | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                 |
 |  建設場所      | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                 |
 |  主要用途      | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                 |
 |  構造設計者    | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                 |
 |  物件名        | XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                 |
 |  階数          |  地上 XXX 階   地下 XXX 階   塔屋 XXX 階                                                 |
 |  スパン数      |  Ｘ方向 XXX   Ｙ方向 XXX                                                                 |
 |  ＪＯＢ番号    |  XXXXX                                                                                   |
 |  計算日時      |  XXXXXXXXXXXXXX                                                                          |
 ------------------------------------------------------------------------------------------------------------
 |  設計者記入欄                                                                                             |
 |  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XX |
 |  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XX |
 |  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX     |
 |  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX     |
 |  確認日        XXXXXXXXXXXXXXXXXXXXXXXXX                                                                  |
 ------------------------------------------------------------------------------------------------------------
END
