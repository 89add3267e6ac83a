#pragma once
// Page layout: places the blocks that band layout produces on pages, keeps
// groups together, cuts blocks where they may be cut, repeats group headers on
// continuation pages, merges the rules of adjacent rows and fills in the page
// numbers once the count is known. Internal to the engine.

#include "BandLayout.h"
#include "Layout.h"

#include <memory>

namespace engine::layout {

class PageLayout : public Sink, public LayoutContext {
public:
    PageLayout(Report &report, const LayoutOptions &options) : m_report(report), m_options(options)
    {
        m_printTime = options.printDateTime.isValid() ? options.printDateTime : QDateTime::currentDateTime();
        const PageSetup &ps = report.page;
        m_model.pageWidth = ps.pageWidth();
        m_model.pageHeight = ps.pageHeight();
        m_model.documentName = ps.documentName;
        m_bodyTop = ps.marginTop;
        m_footerTop = ps.pageHeight() - ps.marginBottom - (report.pageFooter.visible ? report.pageFooter.height : 0);
        m_lastHeaderHeight = report.pageHeader.visible ? report.pageHeader.height : 0;
    }

    PageModel run();
    int run(PageConsumer &consumer);

    int elementIndex(const Element *e) override
    {
        auto it = m_names.find(e);
        if (it != m_names.end())
            return *it;
        m_model.elementNames << e->name();
        return *m_names.insert(e, int(m_model.elementNames.size() - 1));
    }
    int imageIndex(const QImage &img) override
    {
        auto it = m_images.find(img.cacheKey());
        if (it != m_images.end())
            return *it;
        m_model.images.push_back(img);
        return *m_images.insert(img.cacheKey(), int(m_model.images.size() - 1));
    }
    const QDateTime &printTime() const override { return m_printTime; }
    double freshCapacity() const;
    double pageCapacity() const override { return std::max(kMinBody, m_footerTop - m_bodyTop); }
    int oldestRowInUse(const Report &report) const override;

    void put(Out &&o) override;

private:
    void handle(Out &o);
    void process(std::vector<Out> &v, size_t from, size_t to);
    void place(Block b);
    void ensurePage(int row);
    void closePage();
    void emitOnPage(const Block &b, double y);
    double findCut(const Block &b, double avail) const;
    static void split(const Block &b, double cut, Block &top, Block &rest);
    void finishPage(Page &page, std::vector<Pending> &pending);
    void resolvePending();
    void handOver();
    void updateFaces();
    void layOut();

    Report &m_report;
    const LayoutOptions &m_options;
    QDateTime m_printTime;
    PageModel m_model;
    QHash<const Element *, int> m_names;
    QHash<qint64, int> m_images;
    std::unique_ptr<Generator> m_main;

    // current page
    bool m_open = false;
    bool m_bodyContent = false;
    double m_y = 0;
    double m_bodyTop = 0, m_footerTop = 0, m_lastHeaderHeight = 0;
    int m_lastRow = -1;
    std::vector<Pending> m_pagePending;
    // pages laid out so far (the current one included)
    int m_pageCount = 0;
    // whole model: the "page N of M" items of each page, filled in at the end
    std::vector<std::vector<int>> m_allPending;
    // streamed: where finished pages go (only the current page is held)
    PageConsumer *m_consumer = nullptr;
    struct {
        size_t items = 0, glyphs = 0, text = 0;
    } m_lastSizes;

    // open groups, outer first: their headers for reprinting
    struct OpenGroup {
        Block header;
        bool reprint;
    };
    std::vector<OpenGroup> m_openGroups;
    // Content at the page's foot that goes along to the next page when what
    // follows does not fit, with the page as it was before it.
    struct Trail {
        bool active = false;
        size_t items = 0, glyphs = 0, text = 0;
        double y = 0;
        int lastRow = -1;
        std::vector<Out> outs;
    };
    // Group headers that ended the page so far: they never stay behind alone.
    Trail m_trail;
    // The last detail line (with the headers just before it) and the group
    // footers after it: a footer that goes to the next page takes them along.
    Trail m_tail;
    void markHere(Trail &t) const;
    void breakPage();
    bool fitsHere(const Block &b) const { return m_open && b.height <= m_footerTop - m_y + kEps; }
    void placeHere(const Block &b);

    std::vector<Out> m_buffer;
    int m_keepDepth = 0;
    double m_bufferHeight = 0;
    void dissolveOutermost();
};

} // namespace engine::layout
