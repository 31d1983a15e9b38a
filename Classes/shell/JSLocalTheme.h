#pragma once
// A skin ready for the screens: the same 18 names as JSTheme, with the four texts as text and the
// fourteen image properties as loaded pictures.
#include <QImage>
#include <QString>
#include <QStringList>

class JSLocalTheme {
  public:
    QString t_id;
    QString t_name;
    QImage works_check;
    QImage works_uncheck;
    QImage create_check;
    QImage create_uncheck;
    QImage me_check;
    QImage me_uncheck;
    QImage me_notice;
    QImage type_img;
    QImage home_img;
    QImage home_title_img;
    QImage me_title_img;
    QImage tag_img;
    QImage bg_img;
    QImage bg_tessel;
    QString check_color;
    QString uncheck_color;

    // The same lists as JSTheme's.
    static QStringList getDownloadImagePropertyNames();
    static QStringList getNormalStringPropertyNames();

    // Name-based access to the fields above; an unknown name reads as empty and is not set.
    QImage imageForKey(const QString& name) const;
    void setImage(const QImage& image, const QString& name);
    QString textForKey(const QString& name) const;
    void setText(const QString& text, const QString& name);

  private:
    QImage* imageField(const QString& name);
    QString* textField(const QString& name);
};
