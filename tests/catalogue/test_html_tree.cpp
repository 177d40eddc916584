// The forgiving HTML reading the help pages go through.
#include "catalogue/HtmlTree.h"

#include <QTest>

class TestHtmlTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("entities") << "<p>a &amp; b &lt;c&gt; &#65;&#x42; &nbsp;d &bogus; e</p>" << "p"
                                  << QStringList{"a & b <c> AB d &bogus; e"};
        QTest::newRow("unclosed items end at the next") << "<ul><li>one<li>two</ul>" << "li" << QStringList{"one", "two"};
        QTest::newRow("terms and definitions") << "<dl><dt>a<dd>x<dt>b<dd>y</dl>" << "dd" << QStringList{"x", "y"};
        QTest::newRow("cells without end tags") << "<table><tr><td>1<td>2<tr><td>3</table>" << "td"
                                                << QStringList{"1", "2", "3"};
        QTest::newRow("a block ends a paragraph") << "<p>one<div>two</div>" << "p" << QStringList{"one"};
        QTest::newRow("a stray end tag is ignored") << "<p>a</b>b</p>" << "p" << QStringList{"ab"};
        QTest::newRow("an end tag without >") << "<dl><dd><p>a</p\n</dd><dd>b</dd></dl>" << "dd" << QStringList{"a", "b"};
        QTest::newRow("comments and scripts are not text") << "<p>a<!-- <p>x</p> -->b<script>if (a<b) c;</script></p>"
                                                           << "p" << QStringList{"ab"};
        QTest::newRow("a lone < is text") << "<p>1 < 2</p>" << "p" << QStringList{"1 < 2"};
        QTest::newRow("unterminated tag at the end") << "<p>a<b class=\"x" << "p" << QStringList{"a"};
    }

    void text()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QStringList, texts);
        const THtmlTree tree(html);
        QStringList found;
        for (const THtmlNode* node : tree.Root().FindAll(tag))
            found.append(node->PlainText());
        QCOMPARE(found, texts);
    }

    void attributesAndBreaks()
    {
        const THtmlTree tree(QStringLiteral("<DT CLASS='paramlist x'><A name=Source>Source</A><br/>next</DT>"));
        const THtmlNode* dt = tree.Root().FindFirst(QStringLiteral("dt"));
        QVERIFY(dt);
        QVERIFY(dt->HasClass(QStringLiteral("paramlist")));
        QVERIFY(!dt->HasClass(QStringLiteral("param")));
        QCOMPARE(dt->FindFirst(QStringLiteral("a"))->Attribute(QStringLiteral("name")), QStringLiteral("Source"));
        QCOMPARE(dt->Text(), QStringLiteral("Source\nnext"));
    }

    void findNextLooksPastTheElement()
    {
        const THtmlTree tree(QStringLiteral("<div><b>Description:</b></div><p>first</p><p>second</p>"));
        const THtmlNode* bold = tree.Root().FindFirst(QStringLiteral("b"));
        QVERIFY(bold);
        const THtmlNode* p = bold->FindNext(QStringLiteral("p"));
        QVERIFY(p);
        QCOMPARE(p->PlainText(), QStringLiteral("first"));
    }

    // Deep nesting and long garbage end without exhausting the stack.
    void deepNestingEnds()
    {
        const THtmlTree tree(QString(QStringLiteral("<div>")).repeated(100000) + QStringLiteral("x"));
        QCOMPARE(tree.Root().PlainText(), QStringLiteral("x"));
        const THtmlTree garbage(QString(QStringLiteral("<<a <b =\"'> & </")).repeated(10000));
        Q_UNUSED(garbage.Root().Text());
    }
};

QTEST_GUILESS_MAIN(TestHtmlTree)
#include "test_html_tree.moc"
