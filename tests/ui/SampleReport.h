#pragma once
// A four-page report for the preview's tests: a title line, 200 numbered rows,
// "Página N de M".

#include "MemoryRowSource.h"
#include "ReportDefinition.h"

struct SampleReport {
    SampleReport()
    {
        rows.setFields({"NUMERO", "DESCRICAO", "PESO"});
        for (int i = 1; i <= 200; ++i)
            rows.addRow({i, QStringLiteral("Quarto traseiro %1").arg(i), 90.5 + i * 0.25});
        report.source = &rows;
        report.page.documentName = "Mapeamento";
        report.pageHeader.height = 14;
        auto *title = report.pageHeader.add<engine::Label>("lblTitulo", 0, 2, 197, 8);
        title->caption = "Mapeamento de Quartos Desossados";
        title->font = engine::makeFont(12, true);
        title->alignment = engine::Align::Center;
        report.pageHeader.add<engine::Line>("linTitulo", 0, 12, 197, 1);
        report.detail.height = 5;
        report.detail.add<engine::DataText>("dbNumero", 0, 0, 20, 4.5)->field = "NUMERO";
        report.detail.add<engine::DataText>("dbDescricao", 25, 0, 80, 4.5)->field = "DESCRICAO";
        auto *peso = report.detail.add<engine::DataText>("dbPeso", 120, 0, 40, 4.5);
        peso->field = "PESO";
        peso->displayFormat = "#,0.000;-#,0.000";
        peso->alignment = engine::Align::Right;
        report.pageFooter.height = 8;
        auto *pages = report.pageFooter.add<engine::SystemVariable>("sysPaginas", 150, 2, 47, 4);
        pages->variable = engine::SystemVariableKind::PageNofM;
        pages->alignment = engine::Align::Right;
    }
    engine::MemoryRowSource rows;
    engine::Report report;
};

