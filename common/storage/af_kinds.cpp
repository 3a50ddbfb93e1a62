// Record-file kinds: the kind table of the input and calculation programs.
#include "common/storage/af_kinds.h"

namespace {

// Builds the table that maps each kind number to its file name, record size, header word and
// default record count, and makes altered copies of it for other builds. The numbered rows and the
// short list of default counts are compile-time data. build_base expands them into the full
// 700-entry table, filling the numbers after the rows with spare entries. af_kinds_base holds that
// one table and hands it out read-only, so a program with different sizes or names passes it to
// af_kinds_patched and works on the copy. A kind number is a position in the table, so the order
// of the rows must not change.
struct KindRow {
  // Points to a string literal, which lives as long as the program, so tables can be copied
  // without owning their names. A name does not identify a kind: V8DAMY.DAT stands in rows 199 and
  // 229 as well as in the spares.
  const char* name;
  // Bytes in one record. It needs 32 bits because the pile master kinds 296 and 532 have 206584.
  // Zero is a legal value, as in row 40; cnv_record_in then converts the buffer in one call
  // instead of record by record.
  int32_t record_size;
};

// Kinds 0 to 546 in order; the kinds after them are spares.
constexpr KindRow kKindRows[] = {
    // 0
    {"V8CONC.DAT", 104}, {"V8RAIN.DAT", 72}, {"V8SSSS.DAT", 136}, {"V8BOLT.DAT", 192},
    {"V8JOIN.DAT", 172}, {"V8SENH.DAT", 128}, {"V8JYUS.DAT", 136}, {"V8HKOU.DAT", 160},
    {"V8SUMI.DAT", 160}, {"DDMHDS.DAT", 132}, {"CNTHDS.DAT", 68}, {"SETHDS.DAT", 12},
    {"DRWHDS.DAT", 268}, {"MMCHDS.DAT", 68}, {"V8DATA.ENV", 82032}, {"V8RDATA.ENV", 11360},
    {"V8EXEC.ENV", 16000}, {"V8SYTA.DAT", 2528}, {"V8KAJU.DAT", 1328}, {"V8ROOM.DAT", 52},
    {"V8COM0.DAT", 504}, {"V8COM1.DAT", 184}, {"V8COM2.DAT", 108}, {"V8COM3.DAT", 268},
    {"V8COM4.DAT", 5936}, {"V8STA1.DAT", 280}, {"V8STA2.DAT", 16}, {"V8STA3.DAT", 212},
    {"V8SINB.DAT", 16}, {"V8SINS.DAT", 8}, {"V8FCDG.DAT", 280}, {"V8FCDC.DAT", 212},
    {"V8FCDF.DAT", 264}, {"V8PLOS.DAT", 40}, {"V8CTL1.DAT", 1432}, {"V8CTL2.DAT", 416},
    {"V8STCX.DAT", 64}, {"V8MAX.DAT", 224}, {"V8BML.DAT", 56}, {"V8CGL.DAT", 60}, {"V8CSL.DAT", 0},
    {"V8SWL.DAT", 104}, {"V8SRL.DAT", 32}, {"V8SPL.DAT", 324}, {"V8CSTL.DAT", 92},
    {"V8CLL.DAT", 48}, {"V8GSTL.DAT", 188}, {"V8GRL.DAT", 88}, {"V8CSE.DAT", 140},
    {"V8CDT.DAT", 40},
    // 50
    {"V8CPD.DAT", 24}, {"V8CGD.DAT", 100}, {"V8CSC.DAT", 116}, {"V8CCO.DAT", 44},
    {"V8CSD.DAT", 92}, {"V8GCO.DAT", 44}, {"V8GSEX.DAT", 80}, {"V8GSEY.DAT", 80},
    {"V8GDT.DAT", 40}, {"V8OLD.DAT", 40}, {"V8WAD.DAT", 24}, {"V8DLK.DAT", 36}, {"V8WJS.DAT", 44},
    {"V8FSB.DAT", 84}, {"V8HKF.DAT", 32}, {"V8OWD.DAT", 32}, {"V8STC.DAT", 28}, {"V8CWD.DAT", 64},
    {"V8CSW.DAT", 128}, {"V8STCY.DAT", 64}, {"V8FIS.DAT", 40}, {"V8DDW.DAT", 32},
    {"V8STGX.DAT", 64}, {"V8WSEX.DAT", 40}, {"V8WSEY.DAT", 40}, {"V8SSE.DAT", 56},
    {"V8SDT.DAT", 32}, {"V8BOW.DAT", 184}, {"V8SOW.DAT", 248}, {"V8BSP.DAT", 88},
    {"V8STGY.DAT", 64}, {"V8WWL.DAT", 68}, {"V8WSL.DAT", 24}, {"V8WLL.DAT", 104},
    {"V8BRL.DAT", 52}, {"V8CSP.DAT", 48}, {"V8SDT1.DAT", 104}, {"V8CRCL.DAT", 44},
    {"V8CRSL.DAT", 32}, {"V8GRCL.DAT", 48}, {"V8GRSL.DAT", 32}, {"V8GSP.DAT", 48},
    {"V8SHCX.DAT", 64}, {"V8SHCY.DAT", 64}, {"V8SHGX.DAT", 64}, {"V8SHGY.DAT", 64},
    {"V8SKC.DAT", 64}, {"V8SKG.DAT", 64}, {"V8GLB.DAT", 32}, {"V8BSL.DAT", 264},
    // 100
    {"V8FRM18.DAT", 44}, {"V8ERR.DAT", 24}, {"V8ZIDO.DAT", 40}, {"V8FRM0.DAT", 32},
    {"V8FRM1.DAT", 104}, {"V8FRM2.DAT", 116}, {"V8FRM3.DAT", 92}, {"V8FRM4.DAT", 64},
    {"V8FRM5.DAT", 96}, {"V8FRM6.DAT", 120}, {"V8FRM7.DAT", 92}, {"V8FRM8.DAT", 92},
    {"V8FRM9.DAT", 48}, {"V8FRM10.DAT", 44}, {"V8FRM11.DAT", 44}, {"V8FRM12.DAT", 16},
    {"V8FRM13.DAT", 32}, {"V8FRM14.DAT", 32}, {"V8FRM15.DAT", 48}, {"V8FRM16.DAT", 48},
    {"V8FRM17.DAT", 48}, {"V8CNT.DAT", 48}, {"V8CBMQ.DAT", 248}, {"V8GCMQ.DAT", 1016},
    {"V8CCMQ.DAT", 200}, {"V8CNF.DAT", 232}, {"V8CNE.DAT", 156}, {"V8CNEL.DAT", 328},
    {"V8GCMQ2.DAT", 104}, {"V8WAND.DAT", 5888}, {"V8WAL.DAT", 284}, {"V8WHQ.DAT", 8},
    {"V8FLR.DAT", 4004}, {"V8FOCCX.DAT", 320}, {"V8FOCGX.DAT", 320}, {"V8FOCBX.DAT", 140},
    {"V8FOCWX.DAT", 316}, {"V8FOCRX.DAT", 96}, {"V8FOCDX.DAT", 140}, {"V8FOCKX.DAT", 56},
    {"V8LOC1.DAT", 68}, {"V8LOC2.DAT", 672}, {"V8LOC3.DAT", 516}, {"V8LOC4.DAT", 72},
    {"V8SLVCX.DAT", 88}, {"V8SLVGX.DAT", 64}, {"V8SLVBX.DAT", 56}, {"V8SLVWX.DAT", 56},
    {"V8SLVRX.DAT", 72}, {"V8SLVCMX.DAT", 112},
    // 150
    {"V8SLVGMX.DAT", 112}, {"V8SLVPX.DAT", 136}, {"V8GRG.DAT", 168}, {"V8CRG.DAT", 332},
    {"V8FOCCY.DAT", 320}, {"V8FOCGY.DAT", 320}, {"V8FOCBY.DAT", 140}, {"V8FOCWY.DAT", 316},
    {"V8FOCRY.DAT", 96}, {"V8FOCDY.DAT", 140}, {"V8FOCKY.DAT", 56}, {"V8OWDD.DAT", 32},
    {"V8GCMQW.DAT", 96}, {"V8DSET.DAT", 134}, {"V8GSET.DAT", 60}, {"V8SLVCY.DAT", 88},
    {"V8SLVGY.DAT", 64}, {"V8SLVBY.DAT", 56}, {"V8SLVWY.DAT", 56}, {"V8SLVRY.DAT", 72},
    {"V8SLVCMY.DAT", 112}, {"V8SLVGMY.DAT", 112}, {"V8SLVPY.DAT", 136}, {"V8SDTB.DAT", 24156},
    {".dazum", 4360}, {"V8CERR.DAT", 44}, {"V8SIA.DAT", 436}, {"V8KRL.DAT", 24}, {"V8AAB.DAT", 24},
    {"V8JZAKU.DAT", 72}, {"V8MBG.DAT", 232}, {"V8MBC.DAT", 288}, {"V8CTL3.DAT", 240},
    {"V8RCG.DAT", 1268}, {"V8RCGK.DAT", 1672}, {"V8RCG2.DAT", 464}, {"V8SRCG.DAT", 3368},
    {"V8SRCGK.DAT", 4336}, {"V8SSG.DAT", 4420}, {"V8SSGK.DAT", 3364}, {"V8RCC.DAT", 1736},
    {"V8RCCK.DAT", 2128}, {"V8RCC2.DAT", 596}, {"V8SRCC.DAT", 2012}, {"V8SRCCK.DAT", 2240},
    {"V8SSC.DAT", 2340}, {"V8SSCK.DAT", 1636}, {"V8SSBK.DAT", 2}, {"V8SLBB.DAT", 32},
    {"V8DAMY.DAT", 4},
    // 200
    {"OP1KYO.DAT", 64}, {"OP1KAI1.DAT", 104}, {"OP1CALFLG.DAT", 40}, {"OP1KOBE.DAT", 104},
    {"OP1RCSAN.DAT", 360}, {"OP1RCKEN.DAT", 360}, {"OP1SRCKEN.DAT", 1152}, {"OP1FRM10.DAT", 56},
    {"OP1FRM11.DAT", 56}, {"OP1COM0.DAT", 504}, {"V8USEN.DAT", 48}, {"V8YORI.DAT", 16},
    {"V8BASH.DAT", 104}, {"V8BASI.DAT", 292}, {"V8BASM.DAT", 12408}, {"V8BAS.DAT", 628},
    {"V8BASO.DAT", 720}, {"V8RCG12.DAT", 612}, {"V8RCGK12.DAT", 132}, {"V8RCG22.DAT", 136},
    {"V8FCDJ.DAT", 144}, {"V8FOCCKX.DAT", 624}, {"V8FOCCKY.DAT", 624}, {"V8FOCGBX.DAT", 936},
    {"V8FOCGBY.DAT", 936}, {"V8RCC12.DAT", 700}, {"V8RCCK12.DAT", 704}, {"V8RCC22.DAT", 348},
    {"V8LOC5.DAT", 516}, {"V8DAMY.DAT", 4}, {"TRCL.DAT", 52}, {"TFRM60.DAT", 160},
    {"TFRM61.DAT", 160}, {"TFRM9.DAT", 288}, {"TSOW.DAT", 392}, {"TCSTL.DAT", 152},
    {"TMAX.DAT", 40}, {"THAN.DAT", 40}, {"TKAI.DAT", 72}, {"TJIKU.DAT", 32}, {"TKHE.DAT", 216},
    {"TCW.DAT", 1040}, {"TZW.DAT", 76}, {"TGP.DAT", 1192}, {"TSD1.DAT", 448}, {"TSD2.DAT", 112},
    {"TT1.DAT", 80}, {"TT2.DAT", 148}, {"TXSOW.DAT", 1160}, {"TGSTL.DAT", 244},
    // 250
    {"TSWAD.DAT", 504}, {"TSCOD.DAT", 744}, {"TSGID.DAT", 520}, {"TSTGW.DAT", 188},
    {"TGP3.DAT", 2048}, {"TSGBR.DAT", 132}, {"TIP.DAT", 444}, {"TIGP.DAT", 804},
    {"FTBKEN.DAT", 5780}, {"FTSOKEN.DAT", 3140}, {"FTTMAX.DAT", 140}, {"FTHSG.DAT", 8496},
    {"FTHGRP.DAT", 8}, {"FTPLST.DAT", 3780}, {"FTCGRP.DAT", 8}, {"FTLBGRP.DAT", 1072},
    {"FTDAN.DAT", 24}, {"FTSLOAD.DAT", 48}, {"FTADDAP.DAT", 84}, {"FTADDST.DAT", 516},
    {"FTADDSG.DAT", 516}, {"FTPLCH.DAT", 48}, {"FTDIKS.DAT", 136}, {"FTDIKK.DAT", 152},
    {"FTOUTF.DAT", 180}, {"FTOUTP.DAT", 660}, {"FTGLST.DAT", 64}, {"FTGRST.DAT", 96},
    {"FTSRL.DAT", 32}, {"FTGRSL.DAT", 32}, {"FTKYOFT.DAT", 72}, {"FTKYOPI.DAT", 384},
    {"FTGHAN.DAT", 28}, {"FTGDAN.DAT", 80}, {"FTGMBB.DAT", 72}, {"FTFSB.DAT", 104},
    {"FTFQSK.DAT", 88}, {"FTFOCGX.DAT", 1860}, {"FTFOCGY.DAT", 1860}, {"FTFOCCX.DAT", 364},
    {"FTFOCCY.DAT", 364}, {"FTFOTGX.DAT", 1860}, {"FTFOTGY.DAT", 1860}, {"FTFOTCX.DAT", 364},
    {"FTFOTCY.DAT", 364}, {"FTFSD.DAT", 24}, {"FTPMAS.DAT", 206584}, {"FTFRM0.DAT", 32},
    {"FTFRM4.DAT", 64}, {"FTFRM5.DAT", 96},
    // 300
    {"FTFRM6.DAT", 196}, {"FTFRM7.DAT", 188}, {"FTFRM8.DAT", 188}, {"FTFRM9.DAT", 68},
    {"FTFRM17.DAT", 48}, {"FTPIND.DAT", 44}, {"FTPSIJ.DAT", 68}, {"FTDKISO.DAT", 2856},
    {"FTHMEN.DAT", 64}, {"FTSTRESS.DAT", 96}, {"FTSHON.DAT", 172}, {"FTKHON.DAT", 96},
    {"FTMALTX.DAT", 8328}, {"FTMALTY.DAT", 8328}, {"FTMSUI.DAT", 224}, {"FTPSAN.DAT", 1220},
    {"FTSIGX.DAT", 4688}, {"FTSIGY.DAT", 4688}, {"FTSSUI.DAT", 672}, {"FTFOCRX.DAT", 96},
    {"FTFOCRY.DAT", 96}, {"FTPKEN.DAT", 784}, {"FTBUN.DAT", 60}, {"FTTDAP.DAT", 84},
    {"FTVERP.DAT", 2312}, {"FTFRMS2.DAT", 32}, {"FTFRMS1.DAT", 32}, {"FTFRM71.DAT", 80},
    {"FTFRM81.DAT", 80}, {"FTFRM72.DAT", 80}, {"FTFRM82.DAT", 80}, {"FTFRM6B.DAT", 196},
    {"FTFRM7B.DAT", 188}, {"FTFRM8B.DAT", 188}, {"FTGCO.DAT", 48}, {"FTGSP.DAT", 48},
    {"FTSPL.DAT", 324}, {"FTGRG.DAT", 168}, {"FTSWL.DAT", 36}, {"FTBRN.DAT", 44},
    {"FTPJJ.DAT", 28}, {"FTFSD2.DAT", 52}, {"FTFOCGX2.DAT", 936}, {"FTFOCGY2.DAT", 936},
    {"FTFOCRX2.DAT", 272}, {"FTFOCRY2.DAT", 272}, {"FTHOJI.DAT", 20}, {"FTSANS.DAT", 80},
    {"FTGCMQ2.DAT", 568}, {"FTWSJ.DAT", 32},
    // 350
    {"FTDKISOK.DAT", 2856}, {"FTDKIFU.DAT", 2800}, {"FTDKIFUK.DAT", 2800}, {"FTNUNO.DAT", 676},
    {"FTNUNOK.DAT", 676}, {"FTSURZ.DAT", 1300}, {"FTSURB.DAT", 244}, {"FTRCG.DAT", 2336},
    {"FTRCGK.DAT", 2332}, {"V8COG.DAT", 108}, {"V8COC.DAT", 176}, {"V8COND.DAT", 156},
    {"V8CORA.DAT", 16}, {"V8COTRX.DAT", 36}, {"V8COTRY.DAT", 36}, {"V8SRCG2.DAT", 72},
    {"V8SRCGK2.DAT", 72}, {"V8SRCC2.DAT", 144}, {"V8SRCCK2.DAT", 144}, {"V8CGJ.DAT", 788},
    {"SBMAX.DAT", 36}, {"SBKYO.DAT", 144}, {"SBHYO.DAT", 120}, {"SBCHU.DAT", 52},
    {"SBRCD.DAT", 44}, {"SBANK.DAT", 352}, {"SBKOB.DAT", 112}, {"SBITI.DAT", 72},
    {"SBKRL.DAT", 24}, {"SBCSE.DAT", 32}, {"SBJDO.DAT", 32}, {"SBDOUT.DAT", 756},
    {"SBOUT.DAT", 3848}, {"SBHMA.DAT", 196}, {"SBCMAX.DAT", 36}, {"V8FOCKX2.DAT", 72},
    {"V8FOCKY2.DAT", 72}, {"FTBINP.DAT", 64}, {"FTBSET.DAT", 56}, {"FTOUTP2.DAT", 100},
    {"V8CONC1.DAT", 104}, {"ANLMESS.DAT", 4}, {"CMQDEB.DAT", 4}, {"CMQDEBP.DAT", 4},
    {"FTCHKLST.DAT", 4}, {"KSCTL.DAT", 4}, {"STRDEB.DAT", 4}, {"STRDEBP.DAT", 4}, {"TWCTL.DAT", 4},
    {"V8DAMY.DAT", 4},
    // 400
    {"SKGRCL.DAT", 268}, {"SKCRCL.DAT", 304}, {"SKSWL.DAT", 549}, {"SKCSWL.DAT", 296},
    {"SKCGL.DAT", 280}, {"SKWWL.DAT", 276}, {"SKBML.DAT", 548}, {"V8LDCK.DAT", 424},
    {"V8LDGK.DAT", 368}, {"V8LAB.DAT", 120}, {"V8CSTLSI.DAT", 4}, {"V8GSTLSI.DAT", 4},
    {"V8BMLSI.DAT", 4}, {"V8CGLSI.DAT", 4}, {"V8SWLSI.DAT", 4}, {"V8WWLSI.DAT", 4},
    {"V8CSDSI.DAT", 4}, {"V8CSCSI.DAT", 4}, {"Q6DCSTF.DAT", 72}, {"Q6DUC.DAT", 36},
    {"Q6ENDCU.DAT", 12}, {"Q6FCU.DAT", 24}, {"Q6MB.DAT", 24}, {"Q6MODEL.DAT", 18},
    {"Q6PWCU.DAT", 22}, {"Q6RCFC.DAT", 28}, {"Q6SFC.DAT", 19}, {"Q6SMF.DAT", 6},
    {"Q6SRCFC.DAT", 33}, {"Q6SRCMF.DAT", 24}, {"Q6SSC.DAT", 20}, {"Q6ULF.DAT", 6},
    {"Q6LDCTL1.DAT", 12}, {"Q6FRMMAG.DAT", 2}, {"Q6EPD.DAT", 8}, {"Q6TANG.DAT", 4},
    {"Q6JUCO.DAT", 30}, {"Q6FSB.DAT", 76}, {"Q6XYWORK.DAT", 1408}, {"V8DAMY.DAT", 4}, {"Q9DEV", 4},
    {"V8GNINP.DAT", 340}, {"V8GNMAX.DAT", 56}, {"V8GNSON.DAT", 412}, {"V8GNAN.DAT", 408},
    {"V8GNSKAI.DAT", 304}, {"V8GNAKAI.DAT", 304}, {"V8GNBHAN.DAT", 40}, {"V8GNBKAI.DAT", 112},
    {"V8GNSTXL.DAT", 56},
    // 450
    {"V8GNSTXR.DAT", 56}, {"V8GNSTYL.DAT", 56}, {"V8GNSTYR.DAT", 56}, {"V8GNJG.DAT", 1380},
    {"V8GNJC.DAT", 2244}, {"V8GNJW1.DAT", 664}, {"V8GNJW2.DAT", 656}, {"V8GNJJ.DAT", 728},
    {"V8GNJOGX.DAT", 224}, {"V8GNJOGY.DAT", 224}, {"V8GNJOCX.DAT", 240}, {"V8GNJOCY.DAT", 240},
    {"V8GNJOWX.DAT", 192}, {"V8GNJOWY.DAT", 192}, {"V8GNJOBX.DAT", 192}, {"V8GNJOBY.DAT", 192},
    {"V8H2KOU.DAT", 116}, {"V8GNSSC.DAT", 1248}, {"V8GNSSG.DAT", 1248}, {"V8GNSSB.DAT", 1248},
    {"V8GNRCG1.DAT", 2460}, {"V8GNRCG2.DAT", 2460}, {"V8GNRCC1.DAT", 3032}, {"V8GNRCC2.DAT", 3032},
    {"V8GNWSSG1.DAT", 3364}, {"V8GNWSSG2.DAT", 5912}, {"V8GNWSSC1.DAT", 1636},
    {"V8GNWSSC2.DAT", 4032}, {"FTLDGK.DAT", 368}, {"V8DAMY.DAT", 4}, {"Q6HANTEI2.DAT", 16},
    {"Q6SYUSOKU.DAT", 16}, {"Q6STAS.DAT", 20}, {"Q6PBUQ.DAT", 36}, {"V8DAMY.DAT", 4},
    {"Q6WORK.DAT", 1536}, {"Q6FES.DAT", 24}, {"Q6DS.DAT", 16}, {"Q6QUN.DAT", 32}, {"Q6QM.DAT", 16},
    {"Q6GDANGER.DAT", 8}, {"Q6GMINP.DAT", 48}, {"Q6GQINP.DAT", 24}, {"Q6GGOSEI.DAT", 12},
    {"Q6GBUZAI.DAT", 16}, {"Q6CDANGER.DAT", 8}, {"Q6CMINP.DAT", 200}, {"Q6CQINP.DAT", 24},
    {"Q6CGOSEI.DAT", 12}, {"Q6CBUZAI.DAT", 16},
    // 500
    {"Q6WGOSEI.DAT", 12}, {"Q6WMINP.DAT", 100}, {"Q6WQINP.DAT", 24}, {"Q6WBUZAI.DAT", 16},
    {"Q6BKYODO.DAT", 8}, {"Q6BGOSEI.DAT", 12}, {"Q6BBUZAI.DAT", 16}, {"Q6CDT.DAT", 704},
    {"Q6GDT.DAT", 704}, {"SBSYU.DAT", 100}, {"SBHOYU.DAT", 100}, {"Q6HSTST.DAT", 24},
    {"Q6HFCU.DAT", 12}, {"Q6HSRCMF.DAT", 14}, {"Q6HSMF.DAT", 6}, {"Q6HRCST.DAT", 28},
    {"Q6HSRCST.DAT", 33}, {"Q6HSST.DAT", 19}, {"Q6HMODEL.DAT", 8}, {"Q6HSSC.DAT", 20},
    {"Q6HDCSTF.DAT", 72}, {"Q6HDUC.DAT", 36}, {"Q6HENDCU.DAT", 12}, {"Q6HULF.DAT", 6},
    {"Q6HPWCU.DAT", 22}, {"Q6HSTAS.DAT", 20}, {"Q6HFSM1.DAT", 16}, {"Q6HFSM2.DAT", 20},
    {"Q6HYIJ.DAT", 30}, {"V8OUTMAS.DAT", 1536}, {"SBHMA2.DAT", 196}, {"SBOUT3.DAT", 320},
    {"FTPMAS2.DAT", 206584}, {"FTKYO2PI.DAT", 160}, {"FBRLSB.DAT", 192}, {"Q6RCFP.DAT", 16},
    {"Q6SFP.DAT", 12}, {"Q6SEFP.DAT", 16}, {"FBRLOUT.DAT", 264}, {"V8CRCLTS.DAT", 44},
    {"TSTGP21.DAT", 23712}, {"TCW2.DAT", 1088}, {"TSNM.DAT", 1056}, {"THAN2.DAT", 136},
    {"TKAI2.DAT", 196}, {"TSSRCL.DAT", 172}, {"TSTGP97S.DAT", 10416},
};
// Number of rows, taken from the array itself and kept as an int to compare with the signed loop
// counter in build_base. It is also the first spare kind number, 547.
constexpr int kListedKinds = sizeof(kKindRows) / sizeof(kKindRows[0]);
// Stops the build when a row is added or dropped, since one missing row would move every later
// kind down by one and give it its neighbour's name and size. It does not notice two rows that
// changed places or a wrong size. A new kind goes after row 546, where it takes over the spare
// number 547, and the literal here rises with it.
static_assert(kListedKinds == 547, "kinds 0 to 546 are listed");

// Sparse override for the table: a kind without an entry keeps a default count of 0. Entries may
// stand in any order because each one carries its kind number.
struct DefaultCount {
  // Used directly as an index into the 700 kinds without a range check, so it must lie between 0
  // and 699.
  int16_t kind;
  // A number of records, not bytes. For kind 0 the count 15 with records of 104 bytes means 1560
  // bytes of records.
  int32_t count;
};

// Record counts of the master files that af_init_masters makes up to.
constexpr DefaultCount kDefaultCounts[] = {
    {0, 15}, {1, 15}, {2, 15}, {3, 5}, {5, 20}, {7, 100}, {8, 100}, {18, 100}, {19, 40}, {390, 15},
};

// Works in two passes: the loop gives all 700 kinds a complete entry, then the default counts are
// laid over it. The result holds pointers to static names, so returning it by value copies no
// text.
AfKindTable build_base() {
  AfKindTable t{};
  for (int k = 0; k < kAfKindCount; ++k) {
    FileKind& f = t.kinds[k];
    // The boundary falls between 546 and 547: kind 546 still takes its row, TSTGP97S.DAT with
    // 10416 bytes, while kind 547 becomes the first spare. Without this test the loop would read
    // past the end of the rows.
    if (k < kListedKinds) {
      f.name = kKindRows[k].name;
      f.record_size = kKindRows[k].record_size;
    } else {
      // All spares from 547 to 699 share this one name and a size of 4, so a valid kind number
      // always finds a non-null name and a usable size in the base table.
      f.name = kAfSpareName;
      f.record_size = kAfSpareRecordSize;
    }
    // Chosen by kind number and not by name, so kind 274 gets 2 and the other kinds, spares
    // included, get 1. af_kinds_patched leaves this field alone, so a renamed kind keeps its
    // header word.
    f.header_word = k == kAfKindFtoutf ? kAfHeaderWordFtoutf : kAfHeaderWord;
    f.default_count = 0;
  }
  // Has to come after the loop, which sets every count to 0 and would wipe out these values. Kind
  // 3, for example, goes from 0 to 5 here. If a kind were listed twice, the later entry would win.
  for (const DefaultCount& d : kDefaultCounts) t.kinds[d.kind].default_count = d.count;
  return t;
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep it or its address. The
// converter in af_layouts.cpp falls back to this table when cnv_use has set no other.
const AfKindTable& af_kinds_base() {
  // Built on the first call, and C++ guarantees that this happens once even when several threads
  // arrive together. Being local to the function, it is also ready for code that runs during
  // static initialisation of other source files.
  static const AfKindTable table = build_base();
  return table;
}

// Changes name and record size; header word and default count come over from base unchanged.
// Patches apply in order, so with two patches for one kind the later size wins, while a later null
// name keeps the name set by the earlier one.
bool af_kinds_patched(const AfKindTable& base, const AfKindPatch* patches, int n, AfKindTable& out) {
  // The copy comes first so that out is a full table even when n is 0 or the first patch is
  // refused. A caller must still check the result, since after false the remaining patches are not
  // applied.
  out = base;
  for (int i = 0; i < n; ++i) {
    const AfKindPatch& p = patches[i];
    // Both checks run before anything is written, so a bad patch changes nothing itself. The kind
    // check also guards the array index below. A size of 0 passes, in line with kind 40.
    if (!af_kind_valid(p.kind) || p.record_size < 0) return false;
    // The size is written in every case, so a patch meant to change just the name must repeat the
    // current size. This value is also the step by which cnv_record_in walks through a buffer when
    // it is given this table.
    out.kinds[p.kind].record_size = p.record_size;
    // Stores the pointer and not the text, so the patch's string must live at least as long as out
    // and any copies of it.
    if (p.name) out.kinds[p.kind].name = p.name;
  }
  return true;
}
