: 片持特殊荷重の種類 (CTLST の +10): 1 集中, 2 等分布, 3 三角形分布
3
22 5
10 2
"ct1.bmp" 1 1 1 "ct_point"
"ct2.bmp" 8 1 2 "ct_dist"
"ct3.bmp" 15 1 3 "ct_dist"
