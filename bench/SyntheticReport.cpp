/*
 * Builds a report definition in code, with made-up rows, so that the engine can be timed without a
 * database. makeSyntheticReport fills the bands and points the report at two sources held in the
 * same object: SyntheticRows for the detail and a small in-memory table for the legend. The layout
 * then pulls detail rows one at a time through readNext, which derives their values from the row
 * number. The field names used by the bands, the order of kFields and the positions written in
 * readNext have to agree.
 */
#include "SyntheticReport.h"

#include <QDate>
#include <QPainter>

using namespace engine;

namespace bench {

namespace {

// Draws the picture in memory, so the fixture needs no image file beside the program.
QImage makeLogo()
{
    QImage img(240, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8, 8, 64, 64));
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawRect(QRectF(90, 20, 140, 14));
    p.setBrush(QColor(0x7f, 0x8c, 0x8d));
    p.drawRect(QRectF(90, 46, 100, 14));
    return img;
}

template <class T>
T *text(Band &band, const QString &name, double l, double t, double w, double h, double pt, bool bold = false,
        Align a = Align::Left)
{
    T *e = band.add<T>(name, l, t, w, h);
    e->font = makeFont(pt, bold);
    e->alignment = a;
    return e;
}

// Positions are left, top, width and height within the container, and pt is the font size. The
// returned pointer is for callers that want to set more; here the calls ignore it.
Label *label(ElementContainer &c, const QString &name, const QString &caption, double l, double t, double w,
             double h, double pt, bool bold = false, Align a = Align::Left)
{
    Label *e = c.add<Label>(name, l, t, w, h);
    e->caption = caption;
    e->font = makeFont(pt, bold);
    e->alignment = a;
    return e;
}

// Prints the value of column f of the report's source, so f must be a name that source knows. An
// empty format leaves displayFormat empty.
DataText *field(ElementContainer &c, const QString &name, const QString &f, double l, double t, double w, double h,
                double pt, bool bold = false, Align a = Align::Left, const QString &format = {})
{
    DataText *e = c.add<DataText>(name, l, t, w, h);
    e->field = f;
    e->font = makeFont(pt, bold);
    e->alignment = a;
    e->displayFormat = format;
    return e;
}

// Callers add a box before the texts that lie on it, and both defaults together give a white,
// bordered cell.
Shape *box(ElementContainer &c, const QString &name, double l, double t, double w, double h, QColor fill = Qt::white,
           bool border = true)
{
    Shape *s = c.add<Shape>(name, l, t, w, h);
    s->fill = fill;
    s->border = border;
    return s;
}

// The rule starts at the top of its band and stretches with it. Without the stretch, a row made
// taller by a wrapped status text would show gaps in its column lines.
Line *vrule(ElementContainer &c, const QString &name, double x, double h)
{
    Line *l = c.add<Line>(name, x, 0, 0.3, h);
    l->setVertical();
    l->weight = 0.5;
    l->stretchWithParent = true;
    return l;
}

// Stored as UTF-8 bytes and decoded once in readNext. The lengths differ a lot so that some rows
// fit on one line and others have to wrap.
const char *const kStatus[] = {
    "MERCADO INTERNO",
    "UNIÃO EUROPEIA, CHILE, MERCADO INTERNO",
    "UNIÃO EUROPEIA, CHILE, ARÁBIA SAUDITA, EGITO, HONG KONG, RÚSSIA, MERCADO INTERNO, LISTA GERAL",
    "CHINA",
};

} // namespace

// The position of a name here is its index in the row that readNext fills. Inserting or moving a
// name means renumbering the assignments there too.
const QStringList kFields = {"DATA_ENTRADA", "OP_DESCRICAO", "OP", "CODIGO_SIF", "CAMARA", "LOTE", "SEQUENCIA_ABATE",
                              "BANDA", "NUMERO_DIA", "PESO", "HORARIO_DESOSSA", "DESTINO", "STATUS", "LINHA_PRODUCAO",
                              "LINHA_PRODUCAO_OP", "SIF", "USUARIO"};

// Compares names without regard to case and gives -1 for one that is not in the list.
int SyntheticRows::fieldIndex(const QString &name) const
{
    for (int i = 0; i < kFields.size(); ++i)
        if (kFields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Makes row m_next and steps on, or returns false once m_count rows are out. A count of zero or
// less gives no rows at all. Apart from the cached op text, the values come from the index alone,
// so a restart yields the same rows again.
bool SyntheticRows::readNext(std::vector<QVariant> &row)
{
    if (m_next >= m_count)
        return false;
    // The texts that repeat come from tables and the one made per op is kept
    // for its 120 rows: a statement's cursor hands out strings it has already
    // decoded, so the fixture should not cost much more than one.
    static const QString camara[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7"};
    static const QString sifName[] = {"SIF 2000", "SIF 2001", "SIF 2002"};
    static const QString status[] = {QString::fromUtf8(kStatus[0]), QString::fromUtf8(kStatus[1]),
                                     QString::fromUtf8(kStatus[2]), QString::fromUtf8(kStatus[3])};
    const int i = m_next++;
    const QDate start(2026, 3, 2);
    // An op lasts 120 rows and a day 2,400, so a day holds exactly 20 ops and no op runs over two
    // days. Row 250 falls in op 1002 on 02/03/2026.
    const int op = 1000 + i / 120;
    const QDate day = start.addDays(i / 2400);
    // The plant code changes with the op and not within it: ops 1000, 1001 and 1002 get 2000, 2001
    // and 2002, then it starts over.
    const int sif = 2000 + (i / 120) % 3;
    // The op alone decides the text, since it also fixes the day. The cached text therefore stays
    // right after a restart, which resets only m_next. The initial -1 matches no op, so the first
    // row builds it.
    if (op != m_op) {
        m_op = op;
        // The slaughter date in the text is the day before the entry date: op 1000 reads "1000 -
        // ABATE 01/03/2026".
        m_opText = QStringLiteral("%1 - ABATE %2").arg(op).arg(day.addDays(-1).toString("dd/MM/yyyy"));
    }
    // Hours run from 6 to 17, so both parts have at most two digits, as the digit arithmetic below
    // needs. Row 75 gives "09:15".
    const int hour = 6 + i % 12, minute = i % 60;
    const QChar clock[] = {QChar(u'0' + hour / 10), QChar(u'0' + hour % 10), QChar(u':'), QChar(u'0' + minute / 10),
                           QChar(u'0' + minute % 10)};
    row.resize(kFields.size());
    row[0] = day;
    row[1] = m_opText;
    row[2] = op;
    row[3] = sif;
    row[4] = camara[i % 7];
    row[5] = 100 + i / 300;
    // Lots change every 300 rows, out of step with the ops, so one op can hold two lots: op 1002
    // covers rows 240 to 359 and passes from lot 100 to 101.
    row[6] = 1 + i % 500;
    row[7] = i % 2 ? QStringLiteral("B") : QStringLiteral("A");
    row[8] = QString(QStringLiteral("105") + QString::number(100000000 + i * 7919LL % 899999999));
    // The LL suffix makes the product 64-bit; in 32 bits it would overflow from row 271,182 on.
    // The remainder is at most 899,999,998, so the added 100,000,000 keeps the number at nine
    // digits, twelve with the prefix.
    row[9] = 60.0 + (i * 37 % 4000) / 100.0;
    // Weights stay from 60.00 to 99.99: row 1 weighs 60.37.
    row[10] = QString(clock, 5);
    row[11] = i % 5 ? QStringLiteral("UE") : QStringLiteral("MI");
    row[12] = status[i % 50 == 7 ? 2 : i % 10 == 3 ? 1 : i % 7 == 0 ? 3 : 0];
    // The first match wins. Row 7 gets the longest text although 7 also divides by 7, and row 63
    // gets the second text because its last digit is tested before the division by 7. The longest
    // text comes once in 50 rows.
    row[13] = QStringLiteral("1 - DESOSSA BOVINOS");
    row[14] = QStringLiteral("DESOSSA 1");
    row[15] = sifName[sif - 2000];
    row[16] = QStringLiteral("OPERADOR");
    return true;
}

// The result is on the heap because the report keeps pointers to the rows and the legend beside
// it. Passing the unique_ptr on leaves their addresses alone, while copying or moving the object
// itself would leave the pointers aimed at the old one.
std::unique_ptr<SyntheticReport> makeSyntheticReport(int rowCount)
{
    auto s = std::make_unique<SyntheticReport>(rowCount);
    s->legend.setFields({"DESCRICAO_DESTINO", "QT", "PESO_T", "QD", "PESO_D", "QP", "PESO_P", "QC", "PESO_C"});
    const char *const legend[] = {"UNIÃO EUROPEIA", "MERCADO INTERNO", "CHILE", "LISTA GERAL"};
    // Values follow the order of setFields. For i = 1 the row has 20 pieces and 1225 kg, zeros in
    // the second pair, 3 pieces and 88.25 kg, and totals of 23 and 1313.25. The zeros give the
    // blankWhenZero cells something to blank.
    for (int i = 0; i < 4; ++i)
        s->legend.addRow({QString::fromUtf8(legend[i]), 10 * (i + 1), 612.5 * (i + 1), 0, 0.0, 3 * i, 88.25 * i,
                          10 * (i + 1) + 3 * i, 612.5 * (i + 1) + 88.25 * i});

    Report &r = s->report;
    r.source = &s->rows;
    // Full-width boxes take their width from the page setup, while the columns below use fixed
    // positions that end near 197. Another paper or margin would move the one and not the other.
    const double W = r.page.printableWidth();

    // page header
    Band &ph = r.pageHeader;
    ph.height = 51.07;
    ph.canGrow = true;
    Image *logo = ph.add<Image>("ppImage1", 0, 1.06, 48.95, 16.40);
    logo->picture = makeLogo();
    label(ph, "ppLabel1", QString::fromUtf8("Mapeamento de Quartos Desossados"), 88.64, 11.64, 106.89, 5.82, 14, true,
          Align::Right);
    box(ph, "ppShape30", 0, 18.26, W, 32.81);
    label(ph, "ppLabel5", QString::fromUtf8("Linha Produção:"), 2.65, 19.58, 24.87, 3.44, 8, true, Align::Right);
    field(ph, "ppDBText6", "LINHA_PRODUCAO", 29.10, 19.58, 106.36, 3.44, 8);
    label(ph, "ppLabel50", "Familia:", 7.14, 23.81, 20.37, 3.44, 8, true, Align::Right);
    label(ph, "ppLbFamilia", "<Todas>", 29.10, 23.81, 106.36, 3.44, 8);
    label(ph, "ppLabel17", QString::fromUtf8("Ordem Produção:"), 1.85, 40.48, 25.66, 3.70, 8, true, Align::Right);
    label(ph, "ppLblOrdemProducao", "<Todas>", 29.10, 40.48, 165.89, 3.44, 8);
    DataText *sifText = field(ph, "ppDBText21", "SIF", 160, 45.77, 24.41, 3.70, 8, false, Align::Right);
    sifText->font.italic = true;
    sifText->autoSize = true;
    box(ph, "ppShape31", 186.53, 44.45, 10.58, 6.35, QColor("#EEEEEE"), false);
    label(ph, "ppLabel25", "R13", 188.12, 45.24, 7.11, 4.66, 11, true, Align::Right);

    // In the generated rows the date changes every 2,400 rows, while the op's text, number and
    // plant code change together every 120. With 60,000 rows that makes 25 dates and 500 ops.
    Group *g2 = r.addGroup("ppGroup2", "DATA_ENTRADA");
    g2->keepTogether = true;
    g2->reprintHeader = true;
    Group *g1 = r.addGroup("ppGroup1", "OP_DESCRICAO");
    g1->reprintHeader = true;
    Group *g3 = r.addGroup("ppGroup3", "OP");
    g3->reprintHeader = true;
    Group *g5 = r.addGroup("ppGroup5", "CODIGO_SIF");
    g5->keepTogether = true;
    g5->reprintHeader = true;

    // OP header: strip and column titles
    Band &oh = g3->header;
    oh.height = 16.67;
    box(oh, "ppShape22", 0, 0, W, 7.39, QColor("#EFEFEF"), false);
    label(oh, "ppLabel13", "OP:", 1.59, 1.85, 5.08, 3.39, 8, true);
    field(oh, "ppDBText12", "OP_DESCRICAO", 7.41, 1.85, 104.51, 3.44, 8, true);
    label(oh, "ppLabel21", "Data:", 113.29, 1.85, 7.14, 3.44, 8, true);
    field(oh, "ppDBText15", "DATA_ENTRADA", 121.50, 1.85, 14.82, 3.44, 8, true);
    label(oh, "ppLabel31", "Linha:", 137.63, 1.85, 8.47, 3.44, 8, true);
    field(oh, "ppDBText16", "LINHA_PRODUCAO_OP", 147.16, 1.85, 48.42, 3.44, 8, true);
    // One column as both bands use it: the box and title go into the op header, the field and its
    // own position into the detail. Keeping them in one entry keeps the heading over its values.
    struct Col {
        const char *title;
        double boxL, boxW, titleL, titleW;
        Align titleA;
        const char *field;
        double valL, valW;
        Align valA;
        const char *format;
    };
    // Neighbouring boxes overlap slightly, so that no gap shows between them: the first ends at
    // 14.02 and the second starts at 13.76.
    const Col cols[] = {
        {"Câmara", 0, 14.02, 0.53, 12.70, Align::Right, "CAMARA", 0.53, 12.70, Align::Right, ""},
        {"Lote", 13.76, 9.53, 14.02, 8.47, Align::Right, "LOTE", 14.55, 7.94, Align::Right, ""},
        {"Seq.", 23.02, 9.26, 23.55, 8.47, Align::Right, "SEQUENCIA_ABATE", 24.08, 7.14, Align::Right, ""},
        {"Banda", 32.02, 11.11, 32.54, 10.05, Align::Left, "BANDA", 32.54, 10.05, Align::Center, ""},
        {"SISBOV", 42.86, 33.60, 43.39, 32.28, Align::Center, "NUMERO_DIA", 43.92, 30.43, Align::Center, ""},
        {"Peso (kg)", 76.20, 21.96, 78.32, 17.46, Align::Right, "PESO", 78.32, 17.46, Align::Right,
         "#,0.000;-#,0.000"},
        {"SIF", 97.90, 8.73, 98.95, 5.55, Align::Right, "CODIGO_SIF", 99.22, 6.08, Align::Center, ""},
        {"Horário", 106.36, 21.43, 108.48, 17.20, Align::Center, "HORARIO_DESOSSA", 108.48, 17.20, Align::Center, ""},
        {"Habilitação", 127.53, 18.79, 128.32, 17.20, Align::Right, "DESTINO", 128.32, 17.20, Align::Center, ""},
    };
    int n = 0;
    for (const Col &c : cols) {
        box(oh, QStringLiteral("ppRet%1").arg(n), c.boxL, 7.14, c.boxW, 9.53);
        label(oh, QStringLiteral("ppLbl%1").arg(n), QString::fromUtf8(c.title), c.titleL, 10.05, c.titleW, 3.70, 9, true,
              c.titleA);
        ++n;
    }
    // The tenth column stands outside the table because its detail is a wrapping memo, not a plain
    // field.
    box(oh, "ppreclblConformePara", 146.05, 7.14, 51.33, 9.53);
    label(oh, "pplblConformePara", "Conforme Para", 153.99, 10.05, 35.45, 3.70, 9, true, Align::Center);

    // detail
    Band &d = r.detail;
    d.height = 3.17;
    // Lets a row get taller when its status text wraps; the rules below are made to stretch along
    // with it.
    d.canGrow = true;
    n = 0;
    for (const Col &c : cols) {
        field(d, QStringLiteral("ppTxt%1").arg(n), c.field, c.valL, 0, c.valW, 3.17, 8, false, c.valA, c.format);
        ++n;
    }
    Memo *status = d.add<Memo>("ppedtConformePara", 147.37, 0.03, 48.42, 3.14);
    status->field = "STATUS";
    status->font = makeFont(8);
    status->alignment = Align::Center;
    status->keepEmptyLines = false;
    // Eleven positions bound the ten columns. Each is also part of the element's name, as in
    // ppLn13.76, so a position may appear only once.
    const double rules[] = {0, 13.76, 23.02, 32.02, 42.86, 76.20, 98.16, 106.63, 127.79, 146.31, 197.12};
    for (double x : rules)
        vrule(d, QStringLiteral("ppLn%1").arg(x), x, 3.17);

    // footers
    auto footer = [&](Group *g, const QString &suffix, const QString &caption, double h) {
        // Used for two groups; the suffix keeps the element names of the two footers apart.
        Band &f = g->footer;
        f.height = h;
        box(f, "ppShape" + suffix, 0, 0, W, h);
        label(f, "ppLabelTotal" + suffix, caption, 8.20, 0.79, 15.35, 3.70, 9, true, Align::Right);
        Calc *count = f.add<Calc>("ppDBCalcCount" + suffix, 24.34, 0.79, 16.14, 3.70);
        count->calc = CalcKind::Count;
        count->field = "SEQUENCIA_ABATE";
        // Ties the count to the group whose footer this is, so it starts again with each new one:
        // a full op counts 120 and a full date 2,400.
        count->resetGroup = g;
        count->font = makeFont(9, true);
        count->alignment = Align::Right;
        count->displayFormat = "#,0;-#,0";
        label(f, "ppLabelPecas" + suffix, QString::fromUtf8("Peças"), 42.33, 0.79, 9.26, 3.70, 9, true);
        // The kind is not set, here or for the other weight totals, so they rest on the default of
        // Calc.
        Calc *sum = f.add<Calc>("ppedtSomaPeso" + suffix, 74.88, 0.79, 20.90, 3.97);
        sum->field = "PESO";
        sum->resetGroup = g;
        sum->font = makeFont(9, true);
        sum->alignment = Align::Right;
        sum->displayFormat = "#,0.000;-#,0.000";
        label(f, "pplblKg" + suffix, "kg", 96.57, 0.79, 3.70, 3.70, 9, true, Align::Right);
    };
    footer(g3, "OP", "Total OP", 4.76);
    footer(g2, "Data", "Total Data", 5.29);

    // page footer
    Band &pf = r.pageFooter;
    pf.height = 4.23;
    Line *top = pf.add<Line>("ppLine1", 0, 0, W, 0.3);
    top->weight = 0.75;
    label(pf, "ppLabel2", "LUMERA Software", 0, 0.53, 25.82, 3.44, 8);
    label(pf, "ppLabel4", QString::fromUtf8("Usuário:"), 54.50, 0.53, 10.54, 3.44, 8, false, Align::Right);
    field(pf, "ppDBText4", "USUARIO", 65.88, 0.53, 46.04, 3.44, 8);
    label(pf, "ppLabel3", QString::fromUtf8("Emissão:"), 136.26, 0.53, 11.77, 3.44, 8, false, Align::Right);
    SystemVariable *when = pf.add<SystemVariable>("ppSystemVariable1", 148.70, 0.53, 24.34, 3.44);
    // The print time differs from run to run, so two PDFs of the same rows need not be identical
    // byte for byte.
    when->variable = SystemVariableKind::PrintDateTime;
    when->displayFormat = "dd/mm/yyyy hh:nn";
    when->font = makeFont(8);
    SystemVariable *page = pf.add<SystemVariable>("ppSystemVariable3", 170.48, 0.53, 26.82, 3.44);
    // The M is known only once the last page has been laid out, so the page footers cannot be
    // final before that.
    page->variable = SystemVariableKind::PageNofM;
    page->font = makeFont(8);
    page->alignment = Align::Right;

    // summary: totals, legend sub-report, observation box under it
    Band &sm = r.summary;
    sm.height = 46.83;
    sm.canGrow = true;
    box(sm, "ppShape40", 0, 2.65, W, 5.82);
    label(sm, "ppLabel14", "Total Geral", 6.88, 3.70, 16.67, 3.70, 9, true, Align::Right);
    // Unlike the footer totals, this one and the weight beside it have no reset group, so they are
    // not tied to any op or date.
    Calc *all = sm.add<Calc>("ppDBCalc3", 23.28, 3.70, 17.20, 3.70);
    all->calc = CalcKind::Count;
    all->font = makeFont(9, true);
    all->alignment = Align::Right;
    all->displayFormat = "#,0;-#,0";
    Calc *allKg = sm.add<Calc>("ppedtSomaPesoGeral", 74.88, 3.70, 20.90, 3.97);
    allKg->field = "PESO";
    allKg->font = makeFont(9, true);
    allKg->alignment = Align::Right;
    allKg->displayFormat = "#,0.000;-#,0.000";
    SubReport *sub = sm.add<SubReport>("ppSubReport1", 0, 11.91, W, 5.03);
    Report &lr = sub->report();
    // The sub-report has a source of its own, so its field names are looked up in the legend and
    // not in the detail rows.
    lr.source = &s->legend;
    lr.title.height = 10.58;
    box(lr.title, "ppShape10", 0, 0, 197.38, 5.29, QColor("#C0C0C0"));
    label(lr.title, "ppLabel43", "Legenda", 2.12, 0.79, 17.78, 4.23, 10, true);
    const char *heads[] = {"Traseiro", "Dianteiro", "Ponta de Agulha", "Total Geral"};
    // Each heading spans one pair of the cells below: 28.57 is twice 14.285, so the two loops must
    // keep the same start and widths.
    for (int i = 0; i < 4; ++i) {
        box(lr.title, QStringLiteral("ppHead%1").arg(i), 83.08 + i * 28.57, 5.29, 28.57, 5.28, QColor("#C0C0C0"));
        label(lr.title, QStringLiteral("ppHeadLbl%1").arg(i), QString::fromUtf8(heads[i]), 83.08 + i * 28.57, 6.08,
              28.57, 4.23, 9, true, Align::Center);
    }
    lr.detail.height = 5.03;
    box(lr.detail, "ppShape23", 0, 0, 83.08, 5.03);
    field(lr.detail, "ppDBText18", "DESCRICAO_DESTINO", 1.06, 0.79, 80.70, 3.44, 8);
    lr.summary.height = 6.35;
    box(lr.summary, "ppShape5", 0, 0, 197.38, 6.35);
    const char *lf[] = {"QT", "PESO_T", "QD", "PESO_D", "QP", "PESO_P", "QC", "PESO_C"};
    for (int i = 0; i < 8; ++i) {
        const double l = 83.08 + i * 14.285;
        // Counts and weights alternate in lf, so odd positions take three decimals.
        const bool weight = i % 2;
        box(lr.detail, QStringLiteral("ppCell%1").arg(i), l, 0, 14.285, 5.03);
        DataText *v = field(lr.detail, QStringLiteral("ppVal%1").arg(i), lf[i], l + 0.8, 0.79, 12.7, 3.44, 7, false,
                            Align::Right, weight ? "#,0.000;-#,0.000" : "");
        // The first three pairs are blank when zero; the last pair, the totals, prints its zeros.
        v->blankWhenZero = i < 6;
        Calc *c = lr.summary.add<Calc>(QStringLiteral("ppSum%1").arg(i), l + 0.8, 1.59, 12.7, 3.44);
        c->field = lf[i];
        c->font = makeFont(7);
        c->alignment = Align::Right;
        c->displayFormat = weight ? "#,0.000;-#,0.000" : "#,0;-#,0";
        c->blankWhenZero = i < 6;
    }
    Region *obs = sm.add<Region>("ppRegionObservacao", 0, 17.46, W, 23.55);
    // The legend grows with its rows: title, four rows and summary come to 37.05, far past the
    // 5.03 it is declared with. At its fixed top of 17.46 this region would be printed over it.
    obs->placedBelow = sub;
    Shape *frame = obs->add<Shape>("ppShape6", 0, 3.92, W, 19.30);
    // The frame's height follows the region's, so it still surrounds the text if the region grows.
    frame->stretchWithParent = true;
    box(*obs, "ppShape3", 0, 4.02, W, 5.29, QColor("#C0C0C0"));
    label(*obs, "ppLabel7", QString::fromUtf8("Observação"), 2.12, 4.35, 19.84, 4.23, 10, true);
    Memo *memo = obs->add<Memo>("ppMemoObservacao", 1.87, 10.77, 193.46, 9.96);
    // The text holds an empty line, and unlike the status memo this one leaves keepEmptyLines at
    // its default.
    memo->text = QString::fromUtf8("Conferido pela equipe do turno da manhã.\n\nQuartos da câmara 3 reprocessados "
                                   "após inspeção; pesos revisados e lançados novamente no sistema.");
    memo->font = makeFont(8);
    return s;
}

} // namespace bench
